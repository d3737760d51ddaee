#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace wk::info {

// Layout rules of the information page, in twips.
inline constexpr int kWindowWidth = 9600;
inline constexpr int kPictureBox = 5625;
inline constexpr int kTextHeight = 5292;
inline constexpr int kTextWidthWithoutPicture = 8800;
// The lowest a page picture reaches: just above the arrows (top 6000).
inline constexpr int kPictureBottom = 5940;

// A stored picture top above 480 is moved down by a quarter.
double pictureTop(double topAsRead);

// Place of the page picture for its natural size; picture top as adjusted.
QRectF picturePlace(QSizeF naturalTwips, double top);

// Width of the text box beside a picture of the given width (or without one).
int textWidth(std::optional<double> pictureWidth);

struct Colours {
    quint32 background;
    quint32 text;
};
Colours colourScheme(double scheme);

// Drops every CR LF pair from the end of a page text.
QString withoutTrailingLineBreaks(QString text);

QString hoverNext();
QString hoverPrevious();
QString hoverOk();
QString hoverPicture();
QString moreInformation();

} // namespace wk::info
