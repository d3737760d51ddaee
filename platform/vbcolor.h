#pragma once

#include <QColor>

namespace wk {

// Colours in the layouts are written as &H00BBGGRR& values.
inline QColor bgr(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The basic colours the windows name most often.
inline const QColor kVbRed = bgr(0x0000FF);
inline const QColor kVbGreen = bgr(0x008000);
inline const QColor kVbBlue = bgr(0xFF0000);

} // namespace wk
