// An imported bank played the way a pupil plays the demo course: its
// information pages and Mono Choice questions open in their windows and
// count like those of the demo course.
#include "coursetool.h"
#include "files.h"
#include "frm0.h"
#include "frm1.h"
#include "frmmenue.h"
#include "programstate.h"
#include "questionwindowsregistry.h"
#include "recordingprompt.h"
#include "threed.h"
#include "viewerwindows.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

namespace {

// "Weiter" on information pages, the right option on Mono Choice, every
// other window closed.
class Pupil : public QObject {
public:
    Pupil()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start(5);
    }
    QStringList seen;

private:
    void act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* page = qobject_cast<frm0*>(modal)) {
            seen << QStringLiteral("frm0");
            while (page->imgVor()->isVisible())
                page->next();
            later(page->cmdOK());
        } else if (auto* mono = qobject_cast<frm1*>(modal)) {
            if (mono->continueButton()->isVisible()) {
                later(mono->continueButton());
                return;
            }
            seen << QStringLiteral("frm1");
            for (int k = 0; k < 5; ++k) {
                if (mono->question().keys[k] == 1)
                    mono->option(k)->setChecked(true);
            }
            later(mono->submitButton());
        } else {
            seen << modal->objectName();
            modal->close();
        }
    }
    static void later(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QTimer m_timer;
};

} // namespace

class ImportPlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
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
        // Types whose windows are not there yet count as answered unseen.
        QCOMPARE(state.answeredCount, state.questionCount());
        QVERIFY(!menu.runner().running());
        QVERIFY(state.earnedPoints > 0);
        QCOMPARE(state.earnedPoints, state.possiblePoints);
    }
};

QTEST_MAIN(ImportPlayTest)
#include "importplay_tests.moc"
