/*
 * A full-screen, borderless backdrop whose load() runs the program's start-up. It takes the
 * single-instance lock, covers the primary screen, shows itself and asks the window server to fill
 * its colour. It then either runs the menu callback or waits in its own event loop until the
 * window is closed or hidden. It paints itself only on expose when the server did not fill it,
 * through a backing store made on first use. m_closed ties closeEvent to that waiting loop.
 */
#include "frmstart.h"

#include "programstate.h"
#include "prompt.h"
#include "quit.h"
#include "serverbackground.h"
#include "settings.h"
#include "singleinstance.h"
#include "vbcolor.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace wk {

frmStart::frmStart(ProgramState& state, Prompt& prompt, SingleInstance& instance, MenuRunner showMenu)
    : m_state(state)
    , m_prompt(prompt)
    , m_instance(instance)
    , m_showMenu(std::move(showMenu))
{
    setObjectName(QStringLiteral("frmStart"));
    // WindowStaysOnBottomHint keeps the backdrop beneath the menu and every other program window.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setTitle(Prompt::programTitle());
}

frmStart::~frmStart() = default;

QString frmStart::secondInstanceMessage()
{
    return QStringLiteral("Programm wurde bereits gestartet. Mehrere Instanzen sind nicht sinnvoll möglich!");
}

QColor frmStart::colour()
{
    return bgr(0xE0E0E0);
}

bool frmStart::load()
{
    // When the lock is held elsewhere, the user gets the message, nothing is shown and load
    // returns false, so the caller's start-up loop ends.
    if (!m_instance.acquire()) {
        m_prompt.message(secondInstanceMessage(), PromptIcon::Critical);
        return false;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    m_state.programOfferInterval = 1;
    show();
    // This comes after show(), so the native window exists by the time the server is asked to fill
    // it; the result decides whether exposeEvent paints at all.
    m_filledByServer = letServerFillBackground(*this, colour());
    notiz(m_state.workingFolder);
    // Loading a cursor waits for the window system; the first window the
    // menu shows must not wait for it.
    QTimer::singleShot(0, this, [this] { setCursor(Qt::WaitCursor); });

    if (m_showMenu) {
        m_showMenu();
    } else {
        // Without a menu the backdrop stays until it is closed.
        QEventLoop loop;
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        // The loop ends once closeEvent has set m_closed or the window is hidden;
        // WaitForMoreEvents blocks between events instead of spinning.
        while (!m_closed && isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_closed = true;
    hide();
    return true;
}

void frmStart::exposeEvent(QExposeEvent*)
{
    // Every expose repaints the whole window in one colour, so no damaged region needs tracking.
    if (isExposed() && !m_filledByServer)
        paint();
}

void frmStart::paint()
{
    // The backing store is created only on the first paint, so it never exists when the server
    // fills the background.
    if (!m_store)
        m_store = std::make_unique<QBackingStore>(this);
    const QRect all(QPoint(), size());
    m_store->resize(all.size());
    m_store->beginPaint(all);
    {
        QPainter painter(m_store->paintDevice());
        painter.fillRect(all, colour());
    }
    m_store->endPaint();
    m_store->flush(all);
}

void frmStart::keyPressEvent(QKeyEvent* event)
{
    // A quit key is consumed whether or not the user confirms; only a confirmed quit closes the
    // window, which ends the waiting loop in load.
    if (isQuitKey(event->key())) {
        if (confirmQuit(m_prompt))
            close();
        return;
    }
    QWindow::keyPressEvent(event);
}

void frmStart::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    QWindow::closeEvent(event);
}

} // namespace wk
