#pragma once

#include <QRect>
#include <QSize>

#include <optional>

namespace wk::viewer {

// The arithmetic of the two picture viewers, in twips.
constexpr int kPictureLeft = 100;
constexpr int kPictureTop = 600;
constexpr int kMinWindowWidth = 2650;
constexpr int kMaxZoomSteps = 5;
constexpr double kZoomIn = 1.41;
constexpr double kZoomOut = 0.709;
// Sizes are kept in 16 bits as the course pictures always were; a step that
// would leave that range does nothing.
constexpr int kMaxPictureTwips = 32767;

// The size a picture opens with: tall pictures 3200 high, wide ones at most
// 3600 wide, the ratio kept; everything else at its own size.
QSize openingSize(QSize natural);

struct FitLayout {
    QRect picture;
    QRect caption;
    QSize window;
    // The window is too large for the screen and goes to its top left corner.
    bool toCorner = false;
};

// Picture at its place, caption right under it and as wide, the window
// around both, at least kMinWindowWidth wide.
FitLayout fit(QSize picture, int captionHeight, QSize screen);

// One step of "Zoom +" (enlarge) or "Zoom -". Moves the step count and gives
// the picture's new size, or nothing when the step does nothing.
std::optional<QSize> zoomStep(int& steps, QSize picture, bool enlarge);

} // namespace wk::viewer
