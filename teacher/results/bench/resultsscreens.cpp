// Screenshots of the results page on a class folder as a few pupils working
// through the course of a program folder would leave it: each pupil finishes
// lessons once to three times over a few weeks, getting better; the lines
// are written by Winkora's own writer.
//
//   results_screens PROGRAM_FOLDER OUTPUT_FOLDER [RESULTS_FOLDER]
#include "classfolder.h"
#include "classresults.h"
#include "lessonfile.h"
#include "recordingprompt.h"
#include "resultsview.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace wk;
using namespace wk::teacher;

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the view can render and grab() works without a
    // display; a platform the caller set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // With fewer than two folder arguments the usage line is printed and the exit code is 2.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: results_screens PROGRAM_FOLDER OUTPUT_FOLDER [RESULTS_FOLDER]\n");
        return 2;
    }
    const QString program = QDir(args[1]).absolutePath();
    const QString output = QDir(args[2]).absolutePath();
    QTemporaryDir temporary;
    // Without a third argument the lines go into a temporary folder that is removed when main
    // returns; a given folder is added to and kept.
    const QString folder = args.size() > 3 ? QDir(args[3]).absolutePath() : temporary.path();
    QDir().mkpath(output);

    const QStringList pupils = {"Lena", "Tom", "Mia", "Jonas", "Emma", "Paul", "Sophie", "Ben"};
    QRandomGenerator random(5);
    for (int p = 0; p < pupils.size(); ++p) {
        // Ability rises by 0.07 per pupil, from 0.45 to 0.94 for the eighth.
        const double ability = 0.45 + 0.07 * p;
        for (int n = 1; n <= 5; ++n) {
            // Only lesson files 1 to 5 are used; a file that cannot be read is skipped.
            const LessonResult read =
                readLesson(program + QStringLiteral("\\LEKTION%1.VEK").arg(n), program, false);
            if (!read.lesson)
                continue;
            const Lesson& lesson = *read.lesson;
            // (p + n) % 3 gives 1 to 3 runs; e.g. p = 0 and n = 1 gives 2 runs.
            const int runs = 1 + int((p + n) % 3);
            for (int r = 0; r < runs; ++r) {
                // Lessons are six days apart and runs four days apart, and p % 3 shifts pupils by
                // up to two days.
                const QDateTime finished(QDate(2026, 11, 2).addDays(n * 6 + r * 4 + p % 3),
                                         QTime(8 + p % 6, 5 * n + r, 10 * r));
                ResultLine line{finished, pupils[p], lesson.head.name.trimmed(), modeName(lesson.head.lessonMode()),
                                0, 0, 0, 0, 0};
                QList<AnswerLine> answers;
                int number = 0;
                for (const QString& file : lesson.questions) {
                    ++number;
                    // A file whose type cannot be read becomes -1 and is still answered; only type
                    // 0 is skipped.
                    const int type = questionTypeCode(file).value_or(-1);
                    if (type == 0)
                        continue; // information pages ask nothing
                    AnswerLine a;
                    a.finished = finished;
                    a.pupil = pupils[p];
                    a.lesson = line.lesson;
                    a.mode = line.mode;
                    a.number = number;
                    a.file = file.trimmed();
                    a.heading = QStringLiteral("Frage %1").arg(number);
                    a.type = questionTypeName(type);
                    // Possible points cycle through 2, 3 and 4 with the question number.
                    a.possible = 2 + number % 3;
                    // Later questions and earlier runs are harder; each run a little better.
                    const double chance = std::clamp(ability + 0.08 * r - 0.03 * number + 0.1, 0.05, 0.98);
                    // A give-up happens when the draw exceeds chance + 0.25; with chance 0.58 that
                    // is about 17 %.
                    a.gaveUp = random.generateDouble() > chance + 0.25;
                    // Otherwise there are full points with probability chance, else a random part
                    // of possible rounded down to half points.
                    a.earned = a.gaveUp ? 0
                        : random.generateDouble() < chance ? a.possible
                                                           : std::floor(a.possible * random.generateDouble() * 2) / 2;
                    line.points += a.earned;
                    line.possible += a.possible;
                    line.gaveUp += a.gaveUp;
                    ++line.answered;
                    answers.append(a);
                }
                // A lesson of only information pages gives no answers and writes no line.
                if (answers.isEmpty())
                    continue;
                // Rounded to two decimals: 11 of 13 points gives 84.615… and then 84.62.
                line.percentage = std::round(line.points / line.possible * 10000) / 100;
                Handin handin;
                handin.line = line;
                handin.answers = answers;
                // Each run is delivered as one hand-in with a 5-second deadline; any failure ends
                // the program with exit code 1.
                const Delivery delivery = deliverHandin(folder, handin, QDeadlineTimer(5000));
                if (!delivery.ok) {
                    std::fprintf(stderr, "%s\n", qPrintable(delivery.error));
                    return 1;
                }
            }
        }
    }

    RecordingPrompt prompt;
    ResultsView view(prompt);
    view.setCourseFolder(program);
    view.setResultsFolder(folder);
    view.resize(1200, 760);
    view.show();
    // The tabs and combo boxes are found by their object names; tab indices 0 to 2 map to the
    // three screenshot files.
    auto* tabs = view.findChild<QTabWidget*>("ansichten");
    const struct {
        int tab;
        const char* file;
    } shots[] = {{0, "klasse.png"}, {1, "fragen.png"}, {2, "verlauf.png"}};
    for (const auto& shot : shots) {
        tabs->setCurrentIndex(shot.tab);
        if (shot.tab == 1) {
            auto* lesson = view.findChild<QComboBox*>("fragenLektion");
            // Picks the second lesson in the list, or the first when there is only one.
            lesson->setCurrentIndex(std::min(1, lesson->count() - 1));
        }
        if (shot.tab == 2)
            view.findChild<QComboBox*>("kind")->setCurrentText(QStringLiteral("Mia"));
        // Lets the view handle the tab and combo changes and redraw before grab().
        QApplication::processEvents();
        view.grab().save(output + u'/' + QString::fromLatin1(shot.file));
    }
    tabs->setCurrentIndex(0);
    // A failed PDF export is reported but does not change the exit code.
    if (!view.exportPdf(output + QStringLiteral("/klasse.pdf")))
        std::fprintf(stderr, "the PDF page could not be written\n");
    std::printf("%lld result lines, %lld answer lines; screenshots in %s\n", qlonglong(view.data().results.size()),
                qlonglong(view.data().answers.size()), qPrintable(output));
    return 0;
}
