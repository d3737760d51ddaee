// The built demo course, run the way a pupil runs it: from a click on a
// lesson picture through every question to the result window.
#include "classfolder.h"
#include "errorfile.h"
#include "files.h"
#include "frmmenue.h"
#include "judgement.h"
#include "longmatchlogic.h"
#include "matchinglogic.h"
#include "modalcloser.h"
#include "openlogic.h"
#include "programstate.h"
#include "pupil.h"
#include "questionwindowsregistry.h"
#include "recordingprompt.h"
#include "resultsheet.h"
#include "viewerwindows.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;
using wk::testing::ModalCloser;
using wk::testing::Pupil;

class DemoCourseTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests: frm7 is switched to its manual clock, and the viewer and
    // question windows are registered before any menu opens a lesson.
    void initTestCase()
    {
        frm7::setManualClock(true);
        registerViewerWindows();
        registerQuestionWindows();
    }

    // Also called by hand at the start of each case in the looping tests, so every case gets new
    // drives, a new results folder and a fresh state and prompt; resetting the unique_ptr deletes
    // the previous temporary directory.
    void init()
    {
        m_drives = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_drives->path().toUtf8());
        m_state = ProgramState{};
        // The program folder is the built demo course, whose path comes from the
        // WINKORA_DEMO_COURSE macro, so every test plays the same lessons.
        m_state.programFolder = QStringLiteral(WINKORA_DEMO_COURSE);
        m_state.workingFolder = QStringLiteral("C:\\");
        m_state.pupilName = QStringLiteral("Lena");
        // Result recording is switched on; the class results file that ownResultsPath finds lives
        // in this folder, which has to exist before a lesson ends.
        m_state.results = ResultSettings{true, m_drives->path() + QStringLiteral("/ergebnisse")};
        QDir().mkpath(m_state.results->folder);
        m_state.outboxFolder = m_drives->path() + QStringLiteral("/ausgang");
        m_prompt = RecordingPrompt{};
        QDir().mkpath(m_drives->path() + QStringLiteral("/drive_c")); // the working folder
        // A hook left by the password test would still capture a destroyed menu; clearing it keeps
        // the next input box from calling into it.
        m_watching.onInput = nullptr;
    }

    // Information pages only: the end speaks of no points, leaves no error
    // file and sends the pupil to no repetition; the repeat symbol says so.
    void informationLessonRunsToTheResult()
    {
        // Lesson 0 holds information pages only; each button click opens its page, and after the
        // last one the run has ended in the result window.
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        Pupil pupil;
        menu.clickLesson(0);
        QVERIFY(menu.runner().running());
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        // Each page window is seen once per button, and the last window of the run is the result
        // window.
        QCOMPARE(pupil.seen.count(QStringLiteral("frm0")), m_state.questionCount());
        QCOMPARE(pupil.seen.last(), QStringLiteral("frmdemo"));
        QVERIFY(!menu.runner().running());
        QCOMPARE(pupil.resultText.trimmed(), QStringLiteral("Du hast alle Informationsseiten gelesen. Jetzt bist du "
                                                            "bereit für Lektion 1 über Winkel!"));
        // No prompt of any kind: nothing about points, error files or repetition.
        QCOMPARE(m_prompt.texts(), QStringList{});
        QVERIFY(!ErrorFile(m_state.workingFolder).exists());

        // pointAt only sends an Enter event, which is what makes the menu set its bubble text for
        // that picture.
        pointAt(menu.repeatSymbol());
        QCOMPARE(menu.bubbleText(), QStringLiteral("Keine Fehlerdatei vorhanden."));
        Pupil::clickAt(menu.repeatSymbol());
        QCOMPARE(m_prompt.texts(), QStringList{});
        QVERIFY(menu.lessonFrame()->isVisible());
        QVERIFY(!menu.questionGrid()->isVisible());
    }

    // A run left by "Neu" leaves a head without questions: pointing at the
    // repeat symbol offers nothing, and starting it shows the lesson
    // pictures again instead of a grid of buttons that open nothing.
    void anErrorFileWithoutQuestionsOffersNoRepetition()
    {
        // Starts an error file with a head and no question lines, as a run left by Neu would
        // leave.
        const ErrorFile errorFile(m_state.workingFolder);
        QVERIFY(errorFile.start({QStringLiteral("Winkel"), QStringLiteral("Winkel"), QStringLiteral("Lena"),
                                 QStringLiteral("C:\\"), QString(), Value::number(0)}));
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // The bubble treats a file without questions as no file at all.
        pointAt(menu.repeatSymbol());
        QCOMPARE(menu.bubbleText(), QStringLiteral("Keine Fehlerdatei vorhanden."));

        // A click that comes without that bubble starts the file.
        pointAt(menu.teacher());
        menu.clickRepeat();
        // Starting it is refused with this message, the empty file is deleted and the lesson
        // pictures come back.
        QCOMPARE(m_prompt.texts(), QStringList{"Bitte <Neu> wählen, da die Lektion keine Fragen enthält."});
        QVERIFY(!errorFile.exists());
        QVERIFY(menu.lessonFrame()->isVisible());
        QVERIFY(!menu.questionGrid()->isVisible());
    }

    void angleLessonAnswersItsMonoChoiceRight()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(1);
        QVERIFY(menu.runner().running());
        // Question names end in their type digit, so the first name ending in 1 is the lesson's
        // mono-choice question; indexOf with a pattern returns -1 when none matches.
        const int mono = m_state.lesson.questions.indexOf(QRegularExpression(QStringLiteral(".*1$")));
        QVERIFY(mono >= 0);
        menu.questionButton(mono)->click();
        QVERIFY(pupil.seen.contains(QStringLiteral("frm1")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        // The pupil's default answer to this question is right, so it books all its points: earned
        // equals possible and is above zero.
        QCOMPARE(m_state.earnedPoints, m_state.possiblePoints);
        QVERIFY(m_state.earnedPoints > 0);
        QCOMPARE(m_state.answeredCount, 1);
    }

    void angleLessonMultipleChoiceRightAndOpenQuestionByItsFallback()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(1);
        QVERIFY(menu.runner().running());
        const int multi = m_state.lesson.questions.indexOf(QStringLiteral("L1F02.002"));
        const int open = m_state.lesson.questions.indexOf(QStringLiteral("L1F03.004"));
        QVERIFY(multi >= 0 && open >= 0);

        // The multiple-choice question is answered right at the first try for its 3 points, and
        // its button is hidden so it cannot be opened again.
        menu.questionButton(multi)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm2")), 1);
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        QCOMPARE(m_state.earnedPoints, 3.0);
        QVERIFY(!menu.questionButton(multi)->isVisible());

        // "45" is a wrong answer the question knows: one retry, then the
        // fallback choice, answered right for its 1 point.
        menu.questionButton(open)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm4")), 2);
        QCOMPARE(pupil.seen.count(QStringLiteral("fraZusatz")), 1);
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Versuche es noch einmal!")));
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Mit ein wenig Hilfe . . ."))); // index 2: second wording
        QCOMPARE(m_state.earnedPoints, 4.0);
        QCOMPARE(m_state.possiblePoints, 6.0); // 3 + 2 + the fallback point
        QCOMPARE(m_state.answeredCount, 2);
        // The menu labels use the system's decimal separator, so the expected texts are built with
        // the same one instead of a fixed comma.
        const QChar sep = systemDecimalSeparator();
        QCOMPARE(menu.lblPunkte()->text(), formatPoints(4, sep) + " P von " + formatPoints(6, sep) + " P");
        QCOMPARE(menu.lblprozent()->text(), formatPoints(4.0 / 6 * 100, sep) + "%");
        for (const QString& text : m_prompt.texts())
            QVERIFY2(!text.contains(QStringLiteral("noch nicht zeigen")), qPrintable(text));
    }

    // The final test played through with a press on "Zurückstellen" after
    // the Zuordnung lang question was scored: it stays answered, its points
    // count once. The end tells the pupil of no error file (a test writes
    // none), and "Ergebnis" then judges the finished test by its percentage.
    void theFinalTestScoresEveryQuestionOnce()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        pupil.deferAfterScoring = true;
        pupil.multiTicks = std::array<bool, 5>{true, true, true, true, true}; // errors on Multiple Choice
        // Lesson 5 asks for a password before it starts; this answer is queued for that input box.
        m_prompt.scriptInput(QStringLiteral("Leuchtturm"));
        menu.clickLesson(5);
        QVERIFY(menu.runner().running());
        const int longMatch = m_state.lesson.questions.indexOf(QStringLiteral("L5F06.007"));
        QVERIFY(longMatch >= 0);
        // The long-match question is played first, so the deferral happens before any other
        // question is booked: 3 of 3 points, one answered.
        menu.questionButton(longMatch)->click();
        QVERIFY(pupil.seen.contains(QStringLiteral("Zurückstellen")));
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(m_state.earnedPoints, 3.0);
        QCOMPARE(m_state.possiblePoints, 3.0);
        QVERIFY(!menu.questionButton(longMatch)->isVisible());

        // Answered buttons are hidden, so the loop skips the deferred question instead of booking
        // it a second time.
        for (int i = 0; i < m_state.questionCount(); ++i) {
            if (menu.questionButton(i)->isVisible())
                menu.questionButton(i)->click();
            // Checked after every click so a question booked twice shows up at its index, not only
            // in the totals.
            QVERIFY2(m_state.earnedPoints <= m_state.possiblePoints, qPrintable(QString::number(i)));
        }
        QVERIFY(pupil.seen.contains(QStringLiteral("frmdemo")));
        QCOMPARE(m_state.answeredCount, m_state.questionCount());
        // 30 points are possible in all, and the ticked wrong statements keep the earned points
        // below that.
        QCOMPARE(m_state.possiblePoints, 30.0);
        QVERIFY(m_state.earnedPoints < 30);
        // One stored answer per question, none doubled by the deferral.
        QCOMPARE(m_state.answers.size(), m_state.questionCount());
        for (const QString& text : m_prompt.texts())
            QVERIFY2(!text.contains(QStringLiteral("Fehlerdatei")), qPrintable(text));

        // The percentage the judgement must start with, as an integer followed by %.
        const int percent = int(round2(m_state.earnedPoints / m_state.possiblePoints * 100));
        // Word 2 is Ergebnis, which opens the judgement of the finished test.
        menu.clickWord(2);
        QVERIFY2(pupil.judgementText.startsWith(QString::number(percent) + u'%'), qPrintable(pupil.judgementText));
    }

    // Points that a fallback choice adds belong to the row of its question:
    // the teacher's sheet adds up, and its total is the class results line.
    void theResultSheetAddsUpAfterAFallbackChoice()
    {
        // The sheet is a PDF read back through the pdftotext tool; without it the test is skipped
        // rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil; // open questions: a wrong answer, then the fallback choice
        menu.clickLesson(1);
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        QVERIFY(pupil.seen.contains(QStringLiteral("fraZusatz")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frmdemo")));
        QCOMPARE(m_state.possiblePoints, 33.0); // 32 and the fallback point

        const QString text = m_drives->path() + QStringLiteral("/blatt.txt");
        // The -layout option keeps each row's earned and possible points together on one line of
        // text, in sheet order.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_state.lastResultSheet, text}), 0);
        const QString sheet = QString::fromUtf8(readFile(text).value_or(QByteArray()));
        // Matches pairs such as 3,00 von 3,00, one per question row and one for the total; the
        // numbers are read with the German locale, so the comma is the decimal mark.
        static const QRegularExpression pointsOf(QStringLiteral("(\\d+,\\d\\d) von (\\d+,\\d\\d)"));
        QList<std::pair<double, double>> rows;
        for (const auto& m : pointsOf.globalMatch(sheet))
            rows.append({QLocale(QLocale::German).toDouble(m.captured(1)), QLocale(QLocale::German).toDouble(m.captured(2))});
        QCOMPARE(rows.size(), m_state.answers.size() + 1); // the rows and "Gesamt"
        double earned = 0;
        double possible = 0;
        // Adds every row except the last, which is the total.
        for (int i = 0; i + 1 < rows.size(); ++i) {
            earned += rows[i].first;
            possible += rows[i].second;
        }
        // The total row must equal those sums exactly, so the fallback point has to sit in its
        // question's row and not only in the total.
        QCOMPARE(rows.last(), std::make_pair(earned, possible));
        QCOMPARE(possible, 33.0);
        // The percentage line uses a comma whatever the system locale is.
        QVERIFY2(sheet.contains(QStringLiteral("Erreicht: ") + formatPoints(earned / possible * 100, u',') + " %"),
                 qPrintable(sheet));
        // The class results file holds one line per finished run; fields 5 and 6 are the earned
        // and possible points with a comma.
        const QList<QStringList> lines = readResultLines(ownResultsPath(m_state.results->folder));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].mid(5, 2), (QStringList{formatPoints(earned, u','), formatPoints(possible, u',')}));
    }

    // A number-range answer written the German way counts as the number:
    // 50,5 read with the comma dropped would be 505, outside 49 to 51.
    void aDecimalCommaIsADecimalMark()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        pupil.openAnswer = QStringLiteral("50,5°");
        menu.clickLesson(1);
        const int open = m_state.lesson.questions.indexOf(QStringLiteral("L1F10.004"));
        QVERIFY(open >= 0);
        menu.questionButton(open)->click();
        // A single view of the open window: the answer is right at once, without a retry.
        QCOMPARE(pupil.seen.count(QStringLiteral("frm4")), 1);
        QCOMPARE(m_state.earnedPoints, 2.0);
        for (const QString& text : m_prompt.texts())
            QVERIFY2(!text.startsWith(QStringLiteral("Leider falsch")), qPrintable(text));
    }

    // What a pupil of grade 6 types, judged by the question's own
    // evaluation: every mathematically right answer counts (in the test, where
    // no colour help mends the spelling, too), no wrong one does.
    void everyRightSpellingCountsAndNoWrongAnswer()
    {
        struct Row {
            const char* file;  // in the program folder
            int field;         // matching fields; -1 for the answer box
            const char* typed;
            bool right;
        } rows[] = {
            {"LEKTION5/L5F03.004", -1, "Ein Quadrat.", true},
            {"LEKTION5/L5F03.004", -1, "das Quadrat", true},
            {"LEKTION5/L5F03.004", -1, "Rechteck", false},
            {"LEKTION5/L5F04.003", 0, "spitzwinkelig", true},
            {"LEKTION5/L5F04.003", 0, "Spitzwinklig", true},
            {"LEKTION5/L5F04.003", 0, "stumpfwinklig", false},
            {"LEKTION5/L5F06.007", 0, "Rechter Winkel", true},
            {"LEKTION5/L5F06.007", 0, "rechter Winkel", true},
            {"LEKTION5/L5F06.007", 0, "spitzer Winkel", false},
            {"LEKTION5/L5F09.003", 0, "radius", true},
            {"LEKTION5/L5F09.003", 2, "die Tangente", true},
            {"LEKTION5/L5F09.003", 1, "Radius", false},
            {"LEKTION5/L5F10.004", -1, "ca. 110°", true},
            {"LEKTION5/L5F10.004", -1, "110", true},
            {"LEKTION5/L5F10.004", -1, "70°", false}, // the inner scale
            {"LEKTION1/L1F09.004", -1, "Ein spitzer Winkel.", true},
            {"LEKTION1/L1F09.004", -1, "Der Winkel ist spitz", true},
            {"LEKTION1/L1F09.004", -1, "spitz oder stumpf", false},
            {"LEKTION1/L1F10.004", -1, "ca. 50°", true},
            {"LEKTION1/L1F10.004", -1, "130", false},
            {"LEKTION2/L2F07.004", -1, "180° - 90° - 35° = 55°", true},
            {"LEKTION2/L2F07.004", -1, "145", false},
            {"LEKTION3/L3F07.004", -1, "eine Symmetrieachse", true},
            {"LEKTION3/L3F07.004", -1, "Symmetrie-Achse", true},
            {"LEKTION3/L3F07.004", -1, "Symmetrieachse oder Diagonale", false},
            {"LEKTION4/L4F02.004", -1, "2*4 cm = 8 cm", true},
            {"LEKTION4/L4F02.004", -1, "8 cm", true},
            {"LEKTION4/L4F02.004", -1, "8 dm", false},
            {"LEKTION4/L4F09.004", -1, "r = 10 : 2 = 5 cm", true},
            {"LEKTION4/L4F09.004", -1, "5 dm", false},
            {"LEKTION4/L4F03.007", 0, "radius", true},
            {"LEKTION4/L4F03.007", 3, "tangente", true},
            {"LEKTION3/L3F02.003", 4, "Deltoid", true},
            {"LEKTION2/L2F03.007", 1, "Kathete", true},
            {"LEKTION2/L2F03.007", 3, "gleichschenkelig", true},
        };
        // Each row is scored straight from its course file, without any window; a failing row's
        // message names the file and the typed text.
        for (const Row& row : rows) {
            const QString where = QString::fromUtf8(row.file) + ": " + QString::fromUtf8(row.typed);
            const auto bytes = readFile(QStringLiteral(WINKORA_DEMO_COURSE) + u'/' + QString::fromUtf8(row.file));
            QVERIFY2(bytes, qPrintable(where));
            ProgramState state;
            // Files of lesson 5, the final test, are judged in mode 0 and the others in mode 1, so
            // each answer meets its own lesson's mode.
            state.lesson.head.mode = Value::number(QString::fromUtf8(row.file).startsWith("LEKTION5") ? 0 : 1);
            bool right = false;
            // The last character of the file name is its type: 4 is an open question, 3 a matching
            // one, anything else here a long match.
            if (QString::fromUtf8(row.file).endsWith(u'4')) {
                const auto q = readOpenQuestion(*bytes).question;
                QVERIFY2(q, qPrintable(where));
                // The state's first question slot is given this question's points before
                // evaluate() scores against the state.
                state.questionPoints[0] = q->points;
                OpenSubmission submission;
                submission.boxText = QString::fromUtf8(row.typed);
                submission.modeInUse = q->comparisonMode.toNumber();
                RecordingPrompt prompt;
                right = openq::evaluate(*q, submission, state, prompt).right;
            } else if (QString::fromUtf8(row.file).endsWith(u'3')) {
                const auto q = readMatchingQuestion(*bytes).question;
                QVERIFY2(q, qPrintable(where));
                right = matchingFieldRight(matchingSetup(*q), row.field, QString::fromUtf8(row.typed));
            } else {
                const auto q = readLongMatchQuestion(*bytes).question;
                QVERIFY2(q, qPrintable(where));
                // Every field starts with the question's own first answer and only the field under
                // test is replaced, so only that field can be judged wrong, and its flag in wrong
                // is the verdict.
                LongMatchSlots info = prepareSlots(*q);
                LongMatchSubmission submission;
                for (int i = 0; i < 5; ++i)
                    submission.fields[i] = q->firstAnswers[i];
                submission.fields[row.field] = QString::fromUtf8(row.typed);
                submission.fallingGame = isFallingGame(*q);
                state.lesson.head.mode = Value::number(0); // one submission, no retry
                int attempts = 0;
                RecordingPrompt prompt;
                right = !scoreLongMatch(*q, info, submission, attempts, state, prompt).wrong[row.field];
            }
            QVERIFY2(right == row.right, qPrintable(where));
        }
    }

    // A wrong password is named with the tries left, and behind the box the
    // grid is the locked lesson's, not the colours of the lesson before.
    void aWrongPasswordIsToldWithTheTriesLeft()
    {
        // The menu gets the watching prompt, which forwards to m_prompt but runs onInput each time
        // an input box is about to show.
        frmMenue menu(m_state, m_watching);
        menu.show();
        Pupil pupil;
        menu.clickLesson(0); // information pages: blue numbers
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        QVERIFY(pupil.seen.contains(QStringLiteral("frmdemo")));

        // Whether a button's number is drawn in blue, as the pupil sees it.
        auto blueNumber = [](QWidget* button) {
            // A pixel counts as blue when blue is above 150 and red and green are both below 90;
            // one such pixel anywhere on the button is enough.
            const QImage image = button->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() > 150 && c.red() < 90 && c.green() < 90)
                        return true;
                }
            }
            return false;
        };
        QList<bool> behindTheBox;
        // Installed only after lesson 0 is done, so it records the first two buttons each time
        // lesson 5 asks for the password, while the box is up.
        m_watching.onInput = [&] {
            for (int i = 0; i < 2; ++i)
                behindTheBox << blueNumber(menu.questionButton(i));
        };
        // Drops the texts of the first lesson so the comparison below holds only the password
        // dialogue.
        m_prompt.clear();
        m_prompt.scriptInput(QStringLiteral("Zirkus"));
        // A cancelled input box; the texts below show it counted as a wrong try like the first.
        m_prompt.scriptInput(std::nullopt);
        // Lower case is accepted: no fourth message follows the third ask.
        m_prompt.scriptInput(QStringLiteral("leuchtturm"));
        menu.clickLesson(5);
        QVERIFY(menu.runner().running());
        const QString ask = LessonRunner::passwordPrompt();
        QCOMPARE(m_prompt.texts(), (QStringList{ask, "Das Passwort ist falsch. Du hast noch 2 Versuche.", ask,
                                                "Das Passwort ist falsch. Du hast noch 1 Versuch.", ask}));
        // Three input boxes times two buttons; none shows the blue numbers of lesson 0.
        QCOMPARE(behindTheBox, QList<bool>(6, false));
    }

    // The pupil's repetition of the error file is marked as one in the class
    // results file and on the sheet; a sheet the viewer cannot open is
    // named with its path.
    void aRepetitionIsMarkedForTheTeacher()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        Pupil pupil; // open questions wrong: they go to the error file
        menu.clickLesson(1);
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        // The end of the run offers the repetition of the error file, which now holds the wrongly
        // answered questions.
        QVERIFY(m_prompt.texts().contains(repeatErrorFileMessage()));
        QVERIFY(ErrorFile(m_state.workingFolder).holdsQuestions());

        // From now on open questions are answered right, so the repetition can run to its end.
        pupil.openRight = true;
        menu.clickRepeat();
        QVERIFY(menu.runner().running());
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        QVERIFY(!menu.runner().running());
        const QList<QStringList> lines = readResultLines(ownResultsPath(m_state.results->folder));
        // One line for the first run and one for the repetition; field 10 marks whether a line is
        // a repetition, nein then ja.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].mid(3, 2), (QStringList{"Winkel", "Übung"}));
        QCOMPARE(lines[0][10], QStringLiteral("nein"));
        QCOMPARE(lines[1].mid(3, 2), (QStringList{"Winkel", "Übung"}));
        QCOMPARE(lines[1][10], QStringLiteral("ja"));
        // Reading the sheet is optional here: without pdftotext only the results file is checked.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            const QString text = m_drives->path() + QStringLiteral("/wiederholung.txt");
            QCOMPARE(QProcess::execute(QStringLiteral("pdftotext"), {m_state.lastResultSheet, text}), 0);
            QVERIFY(QString::fromUtf8(readFile(text).value_or(QByteArray())).contains(QStringLiteral("Wiederholung der Fehlerdatei")));
        }

        // An opener that reports failure plays the viewer that cannot open the sheet.
        menu.setDocumentOpener([](const QUrl&) { return false; });
        m_prompt.clear();
        // Answers yes to the offer of the sheet, so the menu tries to open it.
        m_prompt.scriptYesNo(true);
        menu.clickWord(2);
        // The message ends with the sheet path in native separators, after a CR LF line break.
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Das Ergebnisblatt konnte nicht geöffnet werden.\r\nDatei: ")
                                              + QDir::toNativeSeparators(m_state.lastResultSheet));
    }

    void rectangleLessonMultipleChoiceWithErrors()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        pupil.multiTicks = std::array<bool, 5>{true, true, false, true, false}; // two errors
        menu.clickLesson(3);
        QVERIFY(menu.runner().running());
        const int multi = m_state.lesson.questions.indexOf(QStringLiteral("L3F01.002"));
        QVERIFY(multi >= 0);
        // A Kurs lesson opens its questions in order: the information pages first.
        for (int page = 0; page < multi; ++page)
            menu.questionButton(page)->click();
        // The information pages count as answered too, so the count equals the question's index.
        QCOMPARE(m_state.answeredCount, multi);
        menu.questionButton(multi)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm2")), 2); // the retry, then the end
        // The retry message ends with the question's own retry hint.
        QVERIFY(m_prompt.texts().contains(QStringLiteral(
            "Achtung, 2 Fehler; überlege noch einmal! Du hast noch 1 Versuch. Prüfe jede Aussage an einem Blatt Papier.")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        QCOMPARE(m_state.earnedPoints, 1.0); // 3 points less 1 per error
        const QChar sep = systemDecimalSeparator();
        QCOMPARE(menu.lblPunkte()->text(), formatPoints(1, sep) + " P von " + formatPoints(3, sep) + " P");
        // 1 of 3 points is 100/3 percent, formatted like the points.
        QCOMPARE(menu.lblprozent()->text(), formatPoints(100.0 / 3, sep) + "%");
    }

    void matchingGapAndPictureQuestionsAnsweredRight()
    {
        // Each case pairs a lesson, the type digit its question name ends in and the window that
        // type opens.
        struct Case {
            int lesson;
            char type;
            const char* window;
        } cases[] = {{1, '3', "frm3"}, {2, '6', "frm6"}, {2, '9', "frm9"}};
        for (const Case& c : cases) {
            // Calling init() here gives each case new drives and a fresh state, as QTestLib would
            // between test functions.
            init();
            frmMenue menu(m_state, m_prompt);
            menu.show();
            Pupil pupil;
            menu.clickLesson(c.lesson);
            QVERIFY(menu.runner().running());
            const int index = m_state.lesson.questions.indexOf(
                QRegularExpression(QStringLiteral(".*") + QLatin1Char(c.type) + QLatin1Char('$')));
            QVERIFY2(index >= 0, c.window);
            menu.questionButton(index)->click();
            QVERIFY2(pupil.seen.contains(QString::fromLatin1(c.window)), qPrintable(pupil.seen.join(' ')));
            QCOMPARE(m_state.answeredCount, 1);
            QVERIFY(m_state.earnedPoints > 0);
            QCOMPARE(m_state.earnedPoints, m_state.possiblePoints);
        }
    }

    // The hover line of every question window, control by control, as the
    // mouse moves there from the window's background: a control without a
    // text of its own in that window shows none.
    void hoverTextsOfEveryWindow()
    {
        using Control = std::function<QWidget*(QuestionWindow*)>;
        // A row names a control for the failure text, a function that finds it in the window and
        // the hover text expected over it.
        struct Row {
            const char* name;
            Control control;
            const char* text; // nullptr: no hover text here
        };
        const char* points = "Klick zeigt die Punkte, die in der Aufgabe noch zu erreichen sind.";
        const char* submit = "Hiermit schickst du die Antwort endgültig ab.";
        const char* typeHelp = "Hier gibt es Hilfe, was zu tun ist.";
        const Control pointsPanel = [](QuestionWindow* w) { return w->pointsPanel(); };
        const Control submitButton = [](QuestionWindow* w) { return w->submitButton(); };
        const Control typeHelpButton = [](QuestionWindow* w) { return w->typeHelp(); };
        // Every window has the points panel, the type help and the submit button; the last two
        // have their texts only where the window offers them, else the row expects the
        // background's text.
        auto frame = [&](bool hasTypeHelp, bool hasSubmit) {
            return QList<Row>{{"points panel", pointsPanel, points},
                              {"cmdHilfe", typeHelpButton, hasTypeHelp ? typeHelp : nullptr},
                              {"cmdÜbernehmen", submitButton, hasSubmit ? submit : nullptr}};
        };
        struct Window {
            int lesson;
            char type;
            std::function<QuestionWindow*(ProgramState&, Prompt&)> make;
            QList<Row> rows;
        };
        // One window per question type, each with its lesson and the controls whose texts are
        // checked beyond the shared three.
        const QList<Window> windows = {
            {1, '1', [](ProgramState& s, Prompt& p) { return new frm1(s, p); },
             frame(true, true) + QList<Row>{{"option", [](QuestionWindow* w) { return static_cast<frm1*>(w)->option(0); },
                                             "Klicke einen von uns als Antwort an."}}},
            {1, '2', [](ProgramState& s, Prompt& p) { return new frm2(s, p); }, frame(false, true)},
            {1, '3', [](ProgramState& s, Prompt& p) { return new frm3(s, p); }, frame(false, true)},
            {1, '4', [](ProgramState& s, Prompt& p) { return new frm4(s, p); }, frame(false, true)},
            {2, '6', [](ProgramState& s, Prompt& p) { return new frm6(s, p); }, frame(false, true)},
            {3, '7', [](ProgramState& s, Prompt& p) { return new frm7(s, p); },
             frame(false, true)
                 + QList<Row>{{"answer field", [](QuestionWindow* w) { return static_cast<frm7*>(w)->field(0); },
                               "Schreibe hier deine Antworten hinein."},
                              {"cmdEinfg", [](QuestionWindow* w) { return static_cast<frm7*>(w)->insertButton(); },
                               "Entspricht der Einfg-Taste; schaltet zwischen Überschreiben und Einfügen um."}}},
            {2, '9', [](ProgramState& s, Prompt& p) { return new frm9(s, p); },
             frame(true, false)
                 + QList<Row>{{"top picture", [](QuestionWindow* w) { return static_cast<frm9*>(w)->topPicture(1); },
                               "Rechtsklick zoomt das Bild"},
                              {"target frame", [](QuestionWindow* w) { return static_cast<frm9*>(w)->target(2); },
                               "Mit Mausklick löscht du ein Bild und schiebst es zurück."},
                              {"source picture", [](QuestionWindow* w) { return static_cast<frm9*>(w)->source(3); },
                               "Dieses Bild musst du einem der leeren Rahmen zuordnen. Rechtsklick vergrößert."},
                              {"Arbeitsauftrag", [](QuestionWindow* w) { return static_cast<frm9*>(w)->workOrderButton(); },
                               "Hier kannst du deinen Arbeitsauftrag erfahren."}}},
        };
        for (const Window& c : windows) {
            init();
            frmMenue menu(m_state, m_prompt);
            menu.show();
            ModalCloser closer;
            menu.clickLesson(c.lesson);
            const int index = m_state.lesson.questions.indexOf(
                QRegularExpression(QStringLiteral(".*") + QLatin1Char(c.type) + QLatin1Char('$')));
            QVERIFY2(index >= 0, &c.type);
            // The question window is built directly rather than through the menu, so the current
            // question is set by hand to the one found.
            m_state.currentQuestion = index;
            std::unique_ptr<QuestionWindow> window(c.make(m_state, m_prompt));
            // Lets the closer pass over the question window itself.
            closer.skip = [&](QWidget* modal) { return modal == window.get(); };
            QVERIFY(window->load());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            for (const Row& row : c.rows) {
                const QString where = QStringLiteral("type %1, %2").arg(QLatin1Char(c.type)).arg(QString::fromUtf8(row.name));
                QWidget* control = row.control(window.get());
                QVERIFY2(control && control->isVisible(), qPrintable(where));
                auto shown = [&] {
                    return window->hoverLabel()->isVisible() ? window->hoverLabel()->text().trimmed() : QString();
                };
                // The background shows its own text (Lückentext) or none.
                QTest::mouseMove(window->windowHandle(), QPoint(2, 2));
                // The text over the background, kept as the expectation for controls without a
                // text of their own.
                const QString background = shown();
                // The mouse moves straight from the background to the control's centre, mapped
                // into window coordinates.
                QTest::mouseMove(window->windowHandle(), control->mapTo(window.get(), control->rect().center()));
                QVERIFY2(shown() == (row.text ? QString::fromUtf8(row.text) : background),
                         qPrintable(where + ": " + shown()));
            }
        }
    }

    void circleLessonPlaysItsWordGames()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        m_prompt.scriptYesNo(true); // the flash costs points: accepted
        menu.clickLesson(4);
        QVERIFY(menu.runner().running());
        int played = 0;
        for (int i = 0; i < m_state.questionCount(); ++i) {
            // Only the questions whose names end in 7, the word games, are played; the lesson has
            // two.
            if (m_state.lesson.questions[i].endsWith(u'7')) {
                menu.questionButton(i)->click();
                ++played;
            }
        }
        QCOMPARE(played, 2);
        // Both variants of the word game run, one of them flashing an answer.
        QVERIFY(pupil.seen.contains(QStringLiteral("frm7-tetris")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frm7-blitz")));
        QCOMPARE(pupil.flashed, QStringList{"Abstand"}); // the first answer flashes first
        // Every term of the falling game is caught, yet the summary is the one for missing points
        // because the flash cost 2.
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Super, alle Begriffe gefangen!")));
        // All right, but the flash cost points: not the success text.
        const QStringList texts = m_prompt.texts();
        QVERIFY2(std::any_of(texts.begin(), texts.end(),
                             [](const QString& t) { return t.startsWith(QStringLiteral("Du hast nicht alle Punkte geschafft!")); }),
                 qPrintable(texts.join(" | ")));
        QCOMPARE(m_state.earnedPoints, 6.0); // 5 + 3, less 2 for the flash
        QCOMPARE(m_state.possiblePoints, 8.0);
        QCOMPARE(m_state.answeredCount, 2);
    }

    // Every lesson played to its result window by a pupil who answers every
    // question right. The points are the sums of the questions' points in
    // the course source (information pages count none).
    void everyLessonPlaysToItsResult()
    {
        struct Case {
            int lesson;
            int questions;
            double points;
        } cases[] = {{0, 2, 0}, {1, 12, 32}, {2, 10, 25}, {3, 11, 30}, {4, 11, 28}, {5, 11, 30}};
        for (const Case& c : cases) {
            // init() starts every lesson from empty drives, so each one writes exactly one results
            // line.
            init();
            frmMenue menu(m_state, m_prompt);
            menu.show();
            Pupil pupil;
            pupil.openRight = true;
            // Only lesson 5, the final test, asks for a password.
            if (c.lesson == 5)
                m_prompt.scriptInput(QStringLiteral("Leuchtturm"));
            menu.clickLesson(c.lesson);
            QVERIFY2(menu.runner().running(), qPrintable(QString::number(c.lesson)));
            QCOMPARE(m_state.questionCount(), c.questions);
            for (int i = 0; i < c.questions; ++i)
                menu.questionButton(i)->click();
            const QString lesson = QStringLiteral("lesson %1").arg(c.lesson);
            QVERIFY2(pupil.seen.contains(QStringLiteral("frmdemo")), qPrintable(lesson + ": " + pupil.seen.join(' ')));
            QCOMPARE(m_state.answeredCount, c.questions);
            // An all-right pupil books every point, from 0 for the information pages up to 32 for
            // lesson 1.
            QCOMPARE(m_state.possiblePoints, c.points);
            QCOMPARE(m_state.earnedPoints, c.points);
            const QChar sep = systemDecimalSeparator();
            if (c.points == 0) { // information pages book nothing: the labels keep their start
                QCOMPARE(menu.lblPunkte()->text(), QStringLiteral("0 P von  0 P"));
                continue;
            }
            QCOMPARE(menu.lblPunkte()->text(),
                     formatPoints(c.points, sep) + " P von " + formatPoints(c.points, sep) + " P");
            QCOMPARE(menu.lblprozent()->text(), formatPoints(100, sep) + "%");

            // The teacher's record of the lesson, and "Ergebnis" offering it.
            const QList<QStringList> rows = readResultLines(ownResultsPath(m_state.results->folder));
            QCOMPARE(rows.size(), 1);
            // Fields 2 to 4 are the pupil, the lesson name and the name of its mode.
            QCOMPARE(rows[0].mid(2, 3), (QStringList{"Lena", m_state.lesson.head.name, modeName(m_state.lesson.head.lessonMode())}));
            // Then earned and possible points, the percentage, the number of answers, a zero, the
            // repetition flag nein, the login account and the sheet's file name.
            QCOMPARE(rows[0].mid(5), (QStringList{formatPoints(c.points, u','), formatPoints(c.points, u','), "100,00",
                                                  QString::number(m_state.answers.size()), "0", "nein", loginAccount(),
                                                  QFileInfo(m_state.lastResultSheet).fileName()}));
            // A sheet above 1000 bytes rules out an empty or cut-off file.
            QVERIFY(QFileInfo(m_state.lastResultSheet).size() > 1000);
            if (const QString copy = qEnvironmentVariable("WINKORA_SHEET_COPY"); !copy.isEmpty()) // for looking at it
                QFile::copy(m_state.lastResultSheet, copy + QStringLiteral("/lesson%1.pdf").arg(c.lesson));
            QList<QUrl> opened;
            // The opener records the requested URL and reports success, so no viewer is started.
            menu.setDocumentOpener([&](const QUrl& url) {
                opened.append(url);
                return true;
            });
            m_prompt.clear();
            m_prompt.scriptYesNo(true);
            pupil.seen.clear();
            menu.clickWord(2);
            // Only the judgement window opens; the yes answer queued above accepts the offer of
            // the sheet.
            QCOMPARE(pupil.seen, QStringList{"frmUrteil"});
            // The finished lesson is judged, the final test too.
            QVERIFY2(pupil.judgementText.startsWith(QStringLiteral("100%")), qPrintable(lesson + ": " + pupil.judgementText));
            QCOMPARE(m_prompt.texts(), QStringList{resulttext::offerSheet()});
            // The opener gets the sheet once, as a local file URL.
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_state.lastResultSheet)});
        }
    }

private:
    // The mouse comes over a picture of the menu.
    static void pointAt(QWidget* widget)
    {
        // Sent straight to the widget, so no real cursor movement or window exposure is needed for
        // the menu to react.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(widget, &enter);
    }

    // Lets a test look at the windows while an input box is up.
    class WatchingPrompt final : public Prompt {
    public:
        // Forwards every call to the recording prompt, so texts and queued answers stay in one
        // place.
        explicit WatchingPrompt(RecordingPrompt& inner) : m_inner(inner) {}
        std::function<void()> onInput;

        void message(const QString& text, PromptIcon icon, const QString& title) override
        {
            m_inner.message(text, icon, title);
        }
        bool askYesNo(const QString& text, PromptIcon icon, const QString& title) override
        {
            return m_inner.askYesNo(text, icon, title);
        }
        std::optional<QString> input(const QString& text, const QString& title, const QString& initial,
                                     bool secret) override
        {
            // onInput runs before the inner prompt takes its queued answer, that is while the box
            // would be on screen.
            if (onInput)
                onInput();
            return m_inner.input(text, title, initial, secret);
        }
        void beep() override { m_inner.beep(); }

    private:
        RecordingPrompt& m_inner;
    };

    std::unique_ptr<QTemporaryDir> m_drives;
    ProgramState m_state;
    RecordingPrompt m_prompt;
    // Needs m_prompt to be built first, which member order guarantees; init() assigns into that
    // same object, so the reference stays valid.
    WatchingPrompt m_watching{m_prompt};
};

QTEST_MAIN(DemoCourseTest)
#include "democourse_tests.moc"
