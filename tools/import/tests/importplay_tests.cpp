// An imported bank played the way a pupil plays the demo course: every
// question opens in the window of its type, is answered right and counts
// like those of the demo course.
#include "coursetool.h"
#include "files.h"
#include "frmmenue.h"
#include "programstate.h"
#include "pupil.h"
#include "questionwindowsregistry.h"
#include "recordingprompt.h"
#include "viewerwindows.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

using wk::testing::Pupil;

// Two static helpers build a lesson and play it, and the private slots are the Qt Test cases that
// use them, with each `_data` slot feeding rows to the test of the same name.
class ImportPlayTest : public QObject {
    Q_OBJECT

    // The demo course with lesson 3 replaced by the bank, built.
    static bool importAsLesson3(const QString& bank, const QString& program)
    {
        // Lesson 3's built file and folder are removed after the build, so finding LEKTION3.VEK
        // again below proves that the import rebuilt it; a failed build or a failed removal gives
        // up at once.
        if (!course::buildCourse(QStringLiteral(WINKORA_COURSE_SOURCE), program).errors.isEmpty()
            || !QFile::remove(program + QStringLiteral("/LEKTION3.VEK"))
            || !QDir(program + QStringLiteral("/LEKTION3")).removeRecursively())
            return false;
        QString o;
        QString e;
        QTextStream out(&o);
        QTextStream err(&e);
        // Runs the same command-line path as the tool, importing into lesson 3 and building. Its
        // return value is not checked; success is judged only by the rebuilt file, and the
        // collected error text is printed when that file is missing.
        course::runCourseTool({QStringLiteral("import"), bank, program, QStringLiteral("--lektion"), QStringLiteral("3"),
                               QStringLiteral("--bauen")},
                              out, err);
        if (!QFileInfo::exists(program + QStringLiteral("/LEKTION3.VEK"))) {
            qWarning("%s", qPrintable(e));
            return false;
        }
        return true;
    }

    // Lena plays lesson 3 of the program folder, every question in turn,
    // to its end.
    static void playLesson3(const QString& program, ProgramState& state)
    {
        // The temporary folder is handed over through WINKORA_DRIVES, and the state fields are
        // filled before the menu is built from them.
        QTemporaryDir drives;
        qputenv("WINKORA_DRIVES", drives.path().toUtf8());
        state.programFolder = program;
        state.workingFolder = QStringLiteral("C:\\");
        state.pupilName = QStringLiteral("Lena");
        RecordingPrompt prompt;
        frmMenue menu(state, prompt);
        menu.show();
        menu.clickLesson(3);
        // Each question button is clicked once in index order; the lesson must then count every
        // question as answered and the runner must have stopped.
        QVERIFY(menu.runner().running());
        for (int i = 0; i < state.questionCount(); ++i)
            menu.questionButton(i)->click();
        QCOMPARE(state.answeredCount, state.questionCount());
        QVERIFY(!menu.runner().running());
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run, before any window opens; registering the window types lets
        // clicking a lesson open each question in the window of its type.
        frm7::setManualClock(true);
        registerViewerWindows();
        registerQuestionWindows();
    }

    void importedBankPlaysLikeTheDemoCourse_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::newRow("Moodle XML") << QStringLiteral("fragen.xml");
        QTest::newRow("GIFT") << QStringLiteral("fragen.gift");
    }

    void importedBankPlaysLikeTheDemoCourse()
    {
        QFETCH(QString, bank);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("programm"));
        // The bank comes from the import test data folder; a failed build or import ends this row
        // here.
        QVERIFY(importAsLesson3(QStringLiteral(WINKORA_IMPORT_DATA) + u'/' + bank, program));

        ProgramState state;
        Pupil pupil;
        pupil.openRight = true;
        playLesson3(program, state);
        // A QVERIFY or QCOMPARE that fails inside playLesson3 returns only from that helper, so
        // the test must check for the failure itself before reading the state.
        if (QTest::currentTestFailed())
            return;
        int pages = 0;
        int mono = 0;
        // The last character of a question name is its type code, so names ending in 0 are pages
        // and names ending in 1 are mono choice questions.
        for (const QString& name : state.lesson.questions) {
            pages += name.endsWith(u'0') ? 1 : 0;
            mono += name.endsWith(u'1') ? 1 : 0;
        }
        QVERIFY(mono > 0 && pages > 0);
        // Each question must have opened exactly one window of its type: one frm1 for each mono
        // choice question and one frm0 for each page.
        QCOMPARE(pupil.seen.count(QStringLiteral("frm1")), mono);
        QCOMPARE(pupil.seen.count(QStringLiteral("frm0")), pages);
        QVERIFY(state.earnedPoints > 0);
        // Every question was answered right, so the earned points must reach the possible points,
        // and they must be above zero so that an empty lesson cannot pass.
        QCOMPARE(state.earnedPoints, state.possiblePoints);
    }

    // A German pupil writes the decimal comma: a number question imported
    // with a tolerance takes every value in its range, written either way,
    // and refuses the values outside it.
    void numberAnswersAreJudgedByTheirRange_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("earned");
        // {#6.25:0.05} accepts 6.20 to 6.30, so 6,28 and 6.28 count and 6,31 and 6.19 do not;
        // {#1822:5} accepts 1817 to 1827.
        const QString range = QStringLiteral("Wie lang ist die Seite in cm? {#6.25:0.05}");
        const QString year = QStringLiteral("In welchem Jahr? {#1822:5}");
        QTest::newRow("comma inside the range") << range << QStringLiteral("6,28") << 1.0;
        QTest::newRow("point inside the range") << range << QStringLiteral("6.28") << 1.0;
        QTest::newRow("the value itself") << range << QStringLiteral("6,25") << 1.0;
        QTest::newRow("comma outside the range") << range << QStringLiteral("6,31") << 0.0;
        QTest::newRow("point outside the range") << range << QStringLiteral("6.19") << 0.0;
        QTest::newRow("a whole number inside") << year << QStringLiteral("1825") << 1.0;
        // Read with the comma as a decimal sign, 18,22 becomes 18.22, far below 1817, so it earns
        // nothing.
        QTest::newRow("a comma that makes it small") << year << QStringLiteral("18,22") << 0.0;
    }

    void numberAnswersAreJudgedByTheirRange()
    {
        QFETCH(QString, bank);
        QFETCH(QString, answer);
        QFETCH(double, earned);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("zahl.gift"));
        // A one-line bank in the GIFT format is written for each row and imported as lesson 3.
        QVERIFY(replaceFile(file, bank.toUtf8() + '\n'));
        const QString program = dir.filePath(QStringLiteral("programm"));
        QVERIFY(importAsLesson3(file, program));

        ProgramState state;
        Pupil pupil;
        pupil.openAnswer = answer;
        playLesson3(program, state);
        if (QTest::currentTestFailed())
            return;
        // The single number question must open in an frm4 window and be worth one point, so the
        // earned value is either 0 or 1.
        QVERIFY(pupil.seen.contains(QStringLiteral("frm4")));
        QCOMPARE(state.questionCount(), 1);
        QCOMPARE(state.possiblePoints, 1.0);
        QCOMPARE(state.earnedPoints, earned);
    }
};

QTEST_MAIN(ImportPlayTest)
#include "importplay_tests.moc"
