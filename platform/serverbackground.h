#pragma once

#include <QColor>

#include <cstdint>

class QWindow;

namespace wk {

// Asks the window system to fill the window with one colour by itself, so
// the program keeps no picture of it: a window that shows a single colour
// then costs no memory however large it is. Call right after the window is
// shown: the fill is only sent, not waited for, so the window system paints
// the screen while the program goes on (filling at the map instead would
// hold up show(), which waits until the server has done it).
// False where the window system cannot (not X11, or a visual whose pixels
// are not plain red/green/blue masks); the caller then paints it itself.
bool letServerFillBackground(QWindow& window, const QColor& colour);

// The pixel value of a colour in a true-colour visual with these channel
// masks (each channel scaled to the width of its mask).
std::uint32_t trueColourPixel(const QColor& colour, std::uint32_t redMask, std::uint32_t greenMask,
                              std::uint32_t blueMask);

} // namespace wk
