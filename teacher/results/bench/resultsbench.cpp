// Reading a year of a class folder and building the class table, next to
// reading the same bytes raw. Prints figures; not a test.
//
//   results_bench [PUPILS] [RUNS] [geteilt]
//
// By default a class of 30 pupil accounts, each with its own two files and
// 20 runs of each of the 6 lessons (a school year); "geteilt" writes the
// same lines into the one shared pair of files older versions kept.
#include "classfolder.h"
#include "classresults.h"
#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>

using namespace wk;
using namespace wk::teacher;

namespace {

// Six lesson names; main gives each pupil runs of every one, and the question-statistics timing
// walks the same list.
const char* const kLessons[] = {"Grundbegriffe", "Winkel", "Dreiecke", "Vierecke und Symmetrie", "Kreis",
                                "Abschlusstest"};
// Question type names; answer q takes entry q % 7, so question 7 gets the first entry again.
const char* const kTypes[] = {"Mono Choice", "Multiple Choice", "Offene Frage", "Zuordnung", "Lückentext",
                              "Zuordnung lang", "Bilder zuordnen"};

// The median of several rounds, in milliseconds.
double timed(int rounds, const std::function<void()>& work)
{
    // Each round is stored in fractional milliseconds from the nanosecond timer, so very short
    // rounds do not come out as zero.
    QList<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.append(timer.nsecsElapsed() / 1e6);
    }
    // The middle entry of the sorted times is the median; with 7 rounds it is the fourth fastest,
    // so one slow round does not move it. rounds must be at least 1.
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A missing argument keeps the default. For non-numeric text atoi returns 0 and max raises it
    // to 1, so "abc" means one pupil.
    const int pupils = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    // Only the exact word "geteilt" selects the shared pair; any other third argument keeps one
    // pair of files per account.
    const bool shared = argc > 3 && QByteArray(argv[3]) == "geteilt";

    QTemporaryDir dir;
    const QString folder = dir.path();
    // A fixed seed makes every bench run write the same points and give-ups, so figures from
    // different runs can be compared.
    QRandomGenerator random(31);
    QByteArray results = QByteArray("\xEF\xBB\xBF") + resultsHeader();
    QByteArray answers = QByteArray("\xEF\xBB\xBF") + answersHeader();
    const QDateTime start(QDate(2026, 9, 1), QTime(8, 0));
    qint64 resultLines = 0;
    qint64 answerLines = 0;
    qint64 folderBytes = 0;
    // Writes the buffered lines to the two named files and adds their size to folderBytes, then
    // restarts both buffers with the header for the next pupil. A failed write ends the program.
    const auto writeFiles = [&](const QString& resultsName, const QString& answersName) {
        folderBytes += results.size() + answers.size();
        if (!replaceFile(folder + u'/' + resultsName, results) || !replaceFile(folder + u'/' + answersName, answers)) {
            std::fprintf(stderr, "cannot write the folder\n");
            std::exit(1);
        }
        results = QByteArray("\xEF\xBB\xBF") + resultsHeader();
        answers = QByteArray("\xEF\xBB\xBF") + answersHeader();
    };
    for (int p = 0; p < pupils; ++p) {
        const QString pupil = QStringLiteral("Kind%1").arg(p, 3, 10, QChar(u'0'));
        // In shared mode the account stays empty, like the lines of the one shared pair of files.
        const QString account = shared ? QString() : QStringLiteral("kind%1").arg(p, 3, 10, QChar(u'0'));
        for (int l = 0; l < 6; ++l) {
            // The six lessons get 9, 10, 11, 12, 9 and 10 questions.
            const int questions = 9 + l % 4; // 9 to 12 questions, about 10.5 a run
            for (int r = 0; r < runs; ++r) {
                ResultLine line;
                // Runs nine days apart, lessons an hour apart, pupils seven seconds apart: for
                // fewer than 515 pupils no two result lines share a finish time.
                line.finished = start.addSecs(qint64(r) * 86400 * 9 + l * 3600 + p * 7);
                line.pupil = pupil;
                line.lesson = QString::fromUtf8(kLessons[l]);
                line.mode = QStringLiteral("Übung");
                for (int q = 1; q <= questions; ++q) {
                    AnswerLine a;
                    a.finished = line.finished;
                    a.pupil = pupil;
                    a.lesson = line.lesson;
                    a.mode = line.mode;
                    a.account = account;
                    a.number = q;
                    // Example: lesson 2, question 3 gives "L2F03.004".
                    a.file = QStringLiteral("L%1F%2.00%3").arg(l).arg(q, 2, 10, QChar(u'0')).arg(1 + q % 7);
                    a.heading = QStringLiteral("Frage %1 über %2").arg(q).arg(line.lesson);
                    a.type = QString::fromUtf8(kTypes[q % 7]);
                    a.possible = 2;
                    // bounded(5) gives 0 to 4, halved to 0 to 2 points in half steps, matching
                    // possible = 2. About one answer in twelve is given up and then scores 0.
                    a.earned = random.bounded(5) * 0.5;
                    a.gaveUp = random.bounded(12) == 0;
                    if (a.gaveUp)
                        a.earned = 0;
                    line.points += a.earned;
                    line.possible += a.possible;
                    line.gaveUp += a.gaveUp;
                    answers += formatAnswerLine(a);
                    ++answerLines;
                }
                line.answered = questions;
                // possible is at least 18 here (9 questions of 2 points), so the division is
                // defined; e.g. 15 of 22 points gives about 68.2.
                line.percentage = line.points / line.possible * 100;
                line.account = account;
                line.sheet = resultSheetFileName(account, line.lesson, line.finished);
                results += formatResultLine(line);
                ++resultLines;
            }
        }
        // In per-account mode each pupil's pair is written right after their lines and named from
        // the account's file key.
        if (!shared)
            writeFiles(kAccountResultsPrefix + accountFileKey(account) + QStringLiteral(".csv"),
                       kAccountAnswersPrefix + accountFileKey(account) + QStringLiteral(".csv"));
    }
    if (shared)
        writeFiles(kResultsFileName, kAnswersFileName);
    std::printf("folder: %d pupils%s, %lld result lines, %lld answer lines, %.1f MB\n", pupils,
                shared ? " in one shared pair of files" : ", two files each", qlonglong(resultLines),
                qlonglong(answerLines), folderBytes / 1e6);

    constexpr int kRounds = 7;
    qint64 rawBytes = 0;
    // The baseline only reads every CSV file's bytes, so the ratio printed below shows what
    // parsing and grouping add on top of reading.
    const double raw = timed(kRounds, [&] {
        rawBytes = 0;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            QFile file(folder + u'/' + name);
            if (file.open(QIODevice::ReadOnly))
                rawBytes += file.readAll().size();
        }
    });
    qsizetype rows = 0;
    const double read = timed(kRounds, [&] {
        const ResultsFolder data = readResultsFolder(folder);
        // Adding to rows gives each timed round a result, and rows is printed at the end.
        rows = classTable(data.results, {}).pupils.size() + data.answers.size();
    });
    // Read once outside the timer, so the next two timings measure only grouping over lines
    // already in memory.
    const ResultsFolder data = readResultsFolder(folder);
    const double table = timed(kRounds, [&] { rows += classTable(data.results, {}).pupils.size(); });
    const double questions = timed(kRounds, [&] {
        for (const char* lesson : kLessons)
            rows += questionStatistics(data.answers, QString::fromUtf8(lesson), {}).size();
    });

    std::printf("read raw (%.1f MB):                      %8.1f ms\n", rawBytes / 1e6, raw);
    std::printf("read the folder and build the table:     %8.1f ms  (%.1fx raw)\n", read, read / raw);
    std::printf("  of which the class table alone:        %8.1f ms\n", table);
    std::printf("question statistics of all six lessons:  %8.1f ms\n", questions);
    std::printf("(median of %d rounds; %lld rows)\n", kRounds, qlonglong(rows));
    return 0;
}
