// The built demo course, run the way a pupil runs it: from a click on a
// lesson picture through every question to the result window.
#include "frm0.h"
#include "frm1.h"
#include "frm7.h"
#include "frmmenue.h"
#include "programstate.h"
#include "questionwindowsregistry.h"
#include "recordingprompt.h"
#include "threed.h"
#include "viewerwindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

// Answers whatever window opens: "Weiter" on information pages, the right
// option on Mono Choice questions, and closes every other window.
class Pupil : public QObject {
public:
    Pupil()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start(5);
    }
    QStringList seen;
    QStringList flashed; // what the flash word showed first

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
        } else if (auto* longMatch = qobject_cast<frm7*>(modal)) {
            playLongMatch(longMatch);
        } else {
            seen << modal->objectName();
            modal->close();
        }
    }
    // Zuordnung lang: catches every falling word, or looks at the flash
    // word once and then writes the answers. The game clock is the test's.
    void playLongMatch(frm7* window)
    {
        if (window->continueButton()->isVisible()) {
            later(window->continueButton());
            return;
        }
        if (m_played == window)
            return;
        m_played = window;
        const LongMatchQuestion& q = window->question();
        if (window->tetrisFrame()->x() == 0) {
            seen << QStringLiteral("frm7-tetris");
            while (window->wordIndex() < 5) {
                window->advanceClock(3000);
                window->tetrisInput()->setText(q.firstAnswers[window->wordIndex()]);
                QTest::keyClick(window->tetrisInput(), Qt::Key_Return);
            }
            later(window->tetrisFinish());
            return;
        }
        if (window->flashButton()->isVisible()) {
            seen << QStringLiteral("frm7-blitz");
            window->flashButton()->click();
            window->advanceClock(2000);
            flashed << window->flashLabel()->text();
            window->advanceClock(60000);
        }
        for (int i = 0; i < 5; ++i)
            window->field(i)->setText(q.firstAnswers[i]);
        later(window->submitButton());
    }

    // Clicked from the event loop: a click that opens a modal window must
    // not block this timer, which answers that window too.
    static void later(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QPointer<QObject> m_played; // a new window may take the place of the last
};

class DemoCourseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        frm7::setManualClock(true);
        registerViewerWindows();
        registerQuestionWindows();
    }

    void init()
    {
        m_drives = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_drives->path().toUtf8());
        m_state = ProgramState{};
        m_state.programFolder = QStringLiteral(WINKORA_DEMO_COURSE);
        m_state.workingFolder = QStringLiteral("C:\\");
        m_state.pupilName = QStringLiteral("Lena");
        m_prompt = RecordingPrompt{};
    }

    void informationLessonRunsToTheResult()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(0);
        QVERIFY(menu.runner().running());
        for (int i = 0; i < m_state.questionCount(); ++i)
            menu.questionButton(i)->click();
        QCOMPARE(pupil.seen.count(QStringLiteral("frm0")), m_state.questionCount());
        QCOMPARE(pupil.seen.last(), QStringLiteral("frmdemo"));
        QVERIFY(!menu.runner().running());
        QVERIFY(m_prompt.texts().isEmpty() || m_prompt.texts().last().startsWith(QStringLiteral("Du solltest")));
    }

    void angleLessonAnswersItsMonoChoiceRight()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(1);
        QVERIFY(menu.runner().running());
        const int mono = m_state.lesson.questions.indexOf(QRegularExpression(QStringLiteral(".*1$")));
        QVERIFY(mono >= 0);
        menu.questionButton(mono)->click();
        QVERIFY(pupil.seen.contains(QStringLiteral("frm1")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frmresponse")));
        QCOMPARE(m_state.earnedPoints, m_state.possiblePoints);
        QVERIFY(m_state.earnedPoints > 0);
        QCOMPARE(m_state.answeredCount, 1);
    }

    void circleLessonPlaysItsWordGames()
    {
        frmMenue menu(m_state, m_prompt);
        menu.show();
        Pupil pupil;
        menu.clickLesson(4);
        QVERIFY(menu.runner().running());
        int played = 0;
        for (int i = 0; i < m_state.questionCount(); ++i) {
            if (m_state.lesson.questions[i].endsWith(u'7')) {
                menu.questionButton(i)->click();
                ++played;
            }
        }
        QCOMPARE(played, 2);
        QVERIFY(pupil.seen.contains(QStringLiteral("frm7-tetris")));
        QVERIFY(pupil.seen.contains(QStringLiteral("frm7-blitz")));
        QCOMPARE(pupil.flashed, QStringList{"Abstand"}); // the first answer flashes first
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Super, alle Begriffe gefangen!")));
        QVERIFY(m_prompt.texts().contains(QStringLiteral("Prima, alles richtig!")));
        QCOMPARE(m_state.earnedPoints, 10.0); // the one flash was free
        QCOMPARE(m_state.possiblePoints, 10.0);
        QCOMPARE(m_state.answeredCount, 2);
    }

private:
    std::unique_ptr<QTemporaryDir> m_drives;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(DemoCourseTest)
#include "democourse_tests.moc"
