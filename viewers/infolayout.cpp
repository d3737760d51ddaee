/*
 * Computes the twip layout of an information page: the picture's place, the width of the text
 * beside it, the colour pair for a scheme number and the hover texts. The picture is fitted into a
 * square box, kept above the arrows and set against the window's right edge.
 */
#include "infolayout.h"

#include "picturefit.h"

#include <algorithm>

namespace wk::info {

double pictureTop(double topAsRead)
{
    // Example: 800 becomes 1000; 480 and below stay as read.
    return topAsRead > 480 ? topAsRead * 1.25 : topAsRead;
}

QRectF picturePlace(QSizeF natural, double top)
{
    QSizeF size = fitPicture(natural, kPictureBox, kPictureBox);
    // Top 0 gives the default 600; any other top is shifted by 120, so 400 becomes 520.
    const double y = top == 0 ? 600 : 120 + top;
    // The arrows and "Weiter" stand below the picture: a picture that would
    // reach down to them is made smaller, keeping its shape.
    const double room = kPictureBottom - y;
    if (size.height() > room && size.height() > 0) {
        // Negative room counts as zero, so the picture shrinks to nothing rather than flipping.
        const double scale = std::max(room, 0.0) / size.height();
        size = QSizeF(size.width() * scale, size.height() * scale);
    }
    // The right edge sits 240 twips inside the window width.
    return QRectF(kWindowWidth - size.width() - 240, y, size.width(), size.height());
}

int textWidth(std::optional<double> pictureWidth)
{
    if (!pictureWidth)
        return kTextWidthWithoutPicture;
    // Example: a 3000-wide picture leaves 9600 − 3000 − 900 = 5700 for the text.
    return static_cast<int>(kWindowWidth - *pictureWidth - 900);
}

Colours colourScheme(double scheme)
{
    if (scheme == 2)
        return {0xE0E0E0, 0x000000};
    if (scheme == 3)
        return {0x0000FF, 0xFFFFFF};
    if (scheme == 4)
        return {0x00C000, 0xFFFFFF};
    return {0xFF0000, 0xFFFFFF};
}

QString withoutTrailingLineBreaks(QString text)
{
    // Only whole CR LF pairs go; a lone LF at the end stays.
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

QString hoverNext() { return QStringLiteral("Nächster Schritt in der Beschreibung"); }
QString hoverPrevious() { return QStringLiteral("Vorhergehender Schritt in der Beschreibung"); }
QString hoverOk() { return QStringLiteral("Weiter mit nächster Frage"); }
QString hoverPicture() { return QStringLiteral("Klick informiert dich"); }
QString moreInformation() { return QStringLiteral("Klicke für mehr Information auf das Bild!"); }


} // namespace wk::info
