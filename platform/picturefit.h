#pragma once

#include <QSizeF>

namespace wk {

// How the windows size a picture within their limits (all in twips): an
// upright picture is brought to the largest height, enlarged or reduced; a
// wide one is reduced to the largest width only when it is wider; anything
// else keeps its own size. Some windows count a square as upright.
inline QSizeF fitPicture(QSizeF natural, double largestHeight, double largestWidth, bool squareIsUpright = true)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return natural;
    const double ratio = natural.height() / natural.width();
    if (ratio > 1 || (squareIsUpright && ratio == 1))
        return {largestHeight / ratio, largestHeight};
    if (ratio < 1 && natural.width() > largestWidth)
        return {largestWidth, largestWidth * ratio};
    return natural;
}

} // namespace wk
