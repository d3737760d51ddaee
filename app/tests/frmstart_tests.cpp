/*
 * Checks the start-up backdrop window end to end through load(). When a SingleInstance already
 * holds the same name, load() returns false, shows one critical message and never calls the menu
 * callback. Otherwise it shows itself full screen in light grey and runs the callback while
 * visible. It also deletes the notes file in the working folder, sets the offer interval to 1, and
 * is hidden again once it returns true. A RecordingPrompt collects each message, icon and title
 * and hands back yes/no answers queued beforehand.
 */
#include "frmstart.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

class FrmStartTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qputenv("WINKORA_DRIVES", m_drives.path().toUtf8());
        // QTestLib calls init() before every test function; the reset keeps a working folder or
        // offer interval set by one test from reaching the next.
        m_state = ProgramState{};
        m_state.programFolder = m_drives.path();
        m_prompt = RecordingPrompt{};
    }

    void aSecondInstanceIsRefusedWithItsMessage()
    {
        // The process id in the name keeps concurrent runs of this binary from holding each
        // other's lock; each test uses its own prefix.
        const QString name = QStringLiteral("frmstart-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(name);
        QVERIFY(first.acquire());
        SingleInstance second(name);
        bool menuShown = false;
        frmStart backdrop(m_state, m_prompt, second, [&] { menuShown = true; });
        QVERIFY(!backdrop.load());
        QVERIFY(!menuShown);
        QCOMPARE(m_prompt.texts(), QStringList{frmStart::secondInstanceMessage()});
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Critical);
        QCOMPARE(frmStart::secondInstanceMessage(),
                 QStringLiteral("Programm wurde bereits gestartet. Mehrere Instanzen sind nicht sinnvoll möglich!"));
    }

    void startUpFillsTheScreenEmptiesTheNotesAndRunsTheMenu()
    {
        SingleInstance instance(QStringLiteral("frmstart-run-%1").arg(QCoreApplication::applicationPid()));
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        QDir().mkpath(m_drives.path() + "/drive_c/VEK-TMP");
        QFile notes(m_drives.path() + "/drive_c/VEK-TMP/NOTIZ.TMP");
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        bool shownWhileMenuRuns = false;
        frmStart* seen = nullptr;
        QImage shown;
        frmStart backdrop(m_state, m_prompt, instance, [&] {
            seen = &backdrop;
            shownWhileMenuRuns = backdrop.isVisible();
            if (QTest::qWaitForWindowExposed(&backdrop))
                shown = backdrop.screen()->grabWindow(backdrop.winId()).toImage();
        });
        QVERIFY(backdrop.load());
        QVERIFY(shownWhileMenuRuns);
        // Light grey from corner to corner of the screen.
        QCOMPARE(shown.size(), QGuiApplication::primaryScreen()->geometry().size());
        for (const QPoint p : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2),
                               QPoint(shown.width() - 1, shown.height() - 1)})
            QCOMPARE(shown.pixelColor(p), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(seen, &backdrop);
        QCOMPARE(m_state.programOfferInterval, 1);
        QVERIFY(!QFile::exists(notes.fileName()));
        QVERIFY(!backdrop.isVisible());
    }

    void f10AsksAndEndsOnlyOnYes()
    {
        SingleInstance instance(QStringLiteral("frmstart-quit-%1").arg(QCoreApplication::applicationPid()));
        frmStart backdrop(m_state, m_prompt, instance);
        m_prompt.scriptYesNo(false);
        m_prompt.scriptYesNo(true);
        int presses = 0;
        QTimer timer;
        timer.setInterval(20);
        // The timer keeps firing inside load()'s event loop: the first tick presses F10, answered
        // no, the second Pause, answered yes, and later ticks do nothing.
        connect(&timer, &QTimer::timeout, [&] {
            if (presses < 2) {
                ++presses;
                QTest::keyClick(&backdrop, presses == 1 ? Qt::Key_F10 : Qt::Key_Pause);
            }
        });
        timer.start();
        QVERIFY(backdrop.load()); // returns once the second answer ends it
        QCOMPARE(presses, 2);
        QCOMPARE(m_prompt.texts(), (QStringList{"Du willst aufhören?", "Du willst aufhören?"}));
        QCOMPARE(m_prompt.entries()[0].title, QStringLiteral("Abbruch des Programmes"));
    }

private:
    QTemporaryDir m_drives;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(FrmStartTest)
#include "frmstart_tests.moc"
