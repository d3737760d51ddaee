#include "frmstart.h"

#include "programstate.h"
#include "prompt.h"
#include "quit.h"
#include "settings.h"
#include "singleinstance.h"
#include "vbcolor.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>

namespace wk {

frmStart::frmStart(ProgramState& state, Prompt& prompt, SingleInstance& instance, MenuRunner showMenu)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
    , m_state(state)
    , m_prompt(prompt)
    , m_instance(instance)
    , m_showMenu(std::move(showMenu))
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(Prompt::programTitle());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);
}

QString frmStart::secondInstanceMessage()
{
    return QStringLiteral("Programm wurde bereits gestartet. Mehrere Instanzen sind nicht sinnvoll möglich!");
}

bool frmStart::load()
{
    if (!m_instance.acquire()) {
        m_prompt.message(secondInstanceMessage(), PromptIcon::Critical);
        return false;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    m_state.programOfferInterval = 1;
    show();
    notiz(m_state.workingFolder);
    setCursor(Qt::WaitCursor);

    if (m_showMenu) {
        m_showMenu();
    } else {
        // Without a menu the backdrop stays until it is closed.
        QEventLoop loop;
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        while (!m_closed && isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_closed = true;
    hide();
    return true;
}

void frmStart::keyPressEvent(QKeyEvent* event)
{
    if (isQuitKey(event->key())) {
        if (confirmQuit(m_prompt))
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmStart::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    QWidget::closeEvent(event);
}

} // namespace wk
