/*
 * Turns a colour into a true-colour pixel by scaling each 8-bit channel into its mask and, on X11,
 * makes that pixel the window's server-side background. The masks come from the window's visual,
 * found by walking each screen, depth and visual of the connection setup.
 */
#include "serverbackground.h"

#include <QGuiApplication>
#include <QWindow>

#if WINKORA_HAS_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <bit>

namespace wk {

#if WINKORA_HAS_XCB
namespace {

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id)
                    return visuals.data;
            }
        }
    }
    return nullptr;
}

} // namespace
#endif

namespace {

// One 8-bit channel placed into the bits of its mask.
std::uint32_t channel(int value, std::uint32_t mask)
{
    // This guards the shift below, since a zero mask would otherwise be shifted by 32.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t top = mask >> shift;
    // This rounds to the nearest step of the mask: for the mask 0xF800 the shift is 11 and the top
    // is 31, so 128 becomes (128*31+127)/255 = 16, placed at bit 11. The 64-bit arithmetic keeps a
    // full 32-bit mask from overflowing.
    return std::uint32_t((std::uint64_t(value) * top + 127) / 255) << shift;
}

} // namespace

std::uint32_t trueColourPixel(const QColor& colour, std::uint32_t redMask, std::uint32_t greenMask,
                              std::uint32_t blueMask)
{
    const QColor rgb = colour.toRgb();
    return channel(rgb.red(), redMask) | channel(rgb.green(), greenMask) | channel(rgb.blue(), blueMask);
}

bool letServerFillBackground(QWindow& window, const QColor& colour)
{
#if WINKORA_HAS_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return false;
    const xcb_visualtype_t* visual = findVisual(xcb_get_setup(connection), attributes->visual);
    std::free(attributes);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return false;
    const uint32_t pixel = trueColourPixel(colour, visual->red_mask, visual->green_mask, visual->blue_mask);
    // Only the background attribute is changed. The clear below, with exposures off, paints it
    // without expose events, and the flush sends both requests without waiting for a reply.
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection, 0, id, 0, 0, 0, 0); // 0 x 0: the whole window
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(colour);
    return false;
#endif
}

} // namespace wk
