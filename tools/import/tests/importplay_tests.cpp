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

class ImportPlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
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
        QVERIFY(course::buildCourse(QStringLiteral(WINKORA_COURSE_SOURCE), program).errors.isEmpty());
        QVERIFY(QFile::remove(program + QStringLiteral("/LEKTION3.VEK")));
        QVERIFY(QDir(program + QStringLiteral("/LEKTION3")).removeRecursively());
        QString o;
        QString e;
        QTextStream out(&o);
        QTextStream err(&e);
        course::runCourseTool({QStringLiteral("import"), QStringLiteral(WINKORA_IMPORT_DATA) + u'/' + bank, program,
                               QStringLiteral("--lektion"), QStringLiteral("3"), QStringLiteral("--bauen")},
                              out, err);
        QVERIFY2(QFileInfo::exists(program + QStringLiteral("/LEKTION3.VEK")), qPrintable(e));

        QTemporaryDir drives;
        qputenv("WINKORA_DRIVES", drives.path().toUtf8());
        ProgramState state;
        state.programFolder = program;
        state.workingFolder = QStringLiteral("C:\\");
        state.pupilName = QStringLiteral("Lena");
        RecordingPrompt prompt;
        frmMenue menu(state, prompt);
        menu.show();
        Pupil pupil;
        pupil.openRight = true;
        menu.clickLesson(3);
        QVERIFY(menu.runner().running());
        int pages = 0;
        int mono = 0;
        for (int i = 0; i < state.questionCount(); ++i) {
            const QString name = state.lesson.questions[i];
            pages += name.endsWith(u'0') ? 1 : 0;
            mono += name.endsWith(u'1') ? 1 : 0;
            menu.questionButton(i)->click();
        }
        QVERIFY(mono > 0 && pages > 0);
        QCOMPARE(pupil.seen.count(QStringLiteral("frm1")), mono);
        QCOMPARE(pupil.seen.count(QStringLiteral("frm0")), pages);
        QCOMPARE(state.answeredCount, state.questionCount());
        QVERIFY(!menu.runner().running());
        QVERIFY(state.earnedPoints > 0);
        QCOMPARE(state.earnedPoints, state.possiblePoints);
    }
};

QTEST_MAIN(ImportPlayTest)
#include "importplay_tests.moc"
