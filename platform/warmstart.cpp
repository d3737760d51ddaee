#include "warmstart.h"

#include <QCoreApplication>
#include <QFontDatabase>

#if WINKORA_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#if WINKORA_HAS_DBUS
#include <QDBusConnection>
#endif

namespace wk {

WarmStart::WarmStart()
    : m_fonts([this] {
#if WINKORA_HAS_FONTCONFIG
        // Needs no application object; Qt finds it done and goes on.
        FcInit();
#endif
        m_application.wait();
        if (QCoreApplication::instance())
            QFontDatabase::families();
    })
{
}

WarmStart::~WarmStart()
{
    finish();
}

void WarmStart::applicationReady()
{
    if (m_released)
        return;
    m_released = true;
    m_application.count_down();
#if WINKORA_HAS_DBUS
    // Qt keeps the connection, made or failed, for every later caller.
    if (QCoreApplication::instance())
        m_bus = std::jthread([] { QDBusConnection::sessionBus(); });
#endif
}

void WarmStart::finish()
{
    applicationReady(); // without an application the helpers stop at once
    if (m_fonts.joinable())
        m_fonts.join();
    if (m_bus.joinable())
        m_bus.join();
}

} // namespace wk
