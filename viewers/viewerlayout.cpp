/*
 * Geometry of the picture viewers in twips: the opening size, the placement of picture, caption
 * and window, and zoom steps bounded by a step count.
 */
#include "viewerlayout.h"

#include "picturefit.h"

#include <QtGlobal>

namespace wk::viewer {

QSize openingSize(QSize natural)
{
    return fitPicture(QSizeF(natural), 3200, 3600, false).toSize();
}

FitLayout fit(QSize picture, int captionHeight, QSize screen)
{
    FitLayout layout;
    layout.picture = QRect(kPictureLeft, kPictureTop, picture.width(), picture.height());
    layout.caption = QRect(kPictureLeft, kPictureTop + picture.height(), picture.width(), captionHeight);
    // Example: a 3000 by 2000 picture with a 300 caption gives a window 3200 wide and
    // 600+2000+300+500 = 3400 high.
    layout.window = QSize(layout.caption.width() + 200, layout.caption.top() + captionHeight + 500);
    // This is decided before the minimum width is applied.
    layout.toCorner = layout.window.height() > 0.7 * screen.height() || layout.window.width() > 0.7 * screen.width();
    if (layout.window.width() < kMinWindowWidth)
        layout.window.setWidth(kMinWindowWidth);
    return layout;
}

std::optional<QSize> zoomStep(int& steps, QSize picture, bool enlarge)
{
    const int next = steps + (enlarge ? 1 : -1);
    if (next > kMaxZoomSteps || next < -kMaxZoomSteps)
        return std::nullopt;
    const double factor = enlarge ? kZoomIn : kZoomOut;
    const QSize zoomed(qRound(picture.width() * factor), qRound(picture.height() * factor));
    const auto inRange = [](int v) { return v >= 1 && v <= kMaxPictureTwips; };
    if (!inRange(zoomed.width()) || !inRange(zoomed.height()))
        return std::nullopt;
    // The count changes only when the step is taken.
    steps = next;
    return zoomed;
}

} // namespace wk::viewer
