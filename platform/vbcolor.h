#pragma once

#include <QColor>

namespace wk {

// Colours in the layouts are written as &H00BBGGRR& values.
inline QColor bgr(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace wk
