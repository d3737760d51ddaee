#include "earlyfonts.h"

#include <QCoreApplication>
#include <QFontDatabase>

#if WINKORA_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace wk {

EarlyFonts::EarlyFonts()
    : m_helper([this] {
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

EarlyFonts::~EarlyFonts()
{
    finish();
}

void EarlyFonts::applicationReady()
{
    if (!m_released) {
        m_released = true;
        m_application.count_down();
    }
}

void EarlyFonts::finish()
{
    applicationReady(); // without an application the helper stops after the configuration
    if (m_helper.joinable())
        m_helper.join();
}

} // namespace wk
