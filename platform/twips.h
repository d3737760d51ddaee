#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace wk {

// Window layouts are given in twips (1/1440 inch). At 96 DPI a pixel is
// 15 twips; the zoom factor enlarges the whole program on large screens.
class Twips {
public:
    static constexpr int kPerPixel = 15;

    static double zoom() { return s_zoom; }
    static void setZoom(double zoom) { s_zoom = zoom > 0 ? zoom : 1.0; }

    static int px(int twips) { return qRound(twips * s_zoom / kPerPixel); }
    static int toTwips(int pixels) { return qRound(pixels * kPerPixel / s_zoom); }
    static QPoint pos(int x, int y) { return {px(x), px(y)}; }
    static QSize size(int w, int h) { return {px(w), px(h)}; }
    static QRect rect(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }
    // Font sizes in points are independent of the pixel grid but follow the zoom.
    static double points(double pt) { return pt * s_zoom; }

    // The zoom at which the largest window (the 9600 x 7200 twips of the
    // menu and the question windows) takes about 85 % of the available
    // screen height, or width where that is the tighter side; never below
    // 1, and in steps of 0.05 so lines and fonts stay even.
    static double fitting(QSize availablePixels)
    {
        constexpr double kShare = 0.85;
        const double byHeight = kShare * availablePixels.height() / (kLargestHeight / kPerPixel);
        const double byWidth = kShare * availablePixels.width() / (kLargestWidth / kPerPixel);
        const double zoom = std::floor(std::min(byHeight, byWidth) * 20) / 20;
        return std::max(1.0, zoom);
    }

private:
    static constexpr int kLargestWidth = 9600;
    static constexpr int kLargestHeight = 7200;
    static inline double s_zoom = 1.0;
};

} // namespace wk
