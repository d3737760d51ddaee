#include "infolayout.h"

namespace wk::info {

double pictureTop(double topAsRead)
{
    return topAsRead > 480 ? topAsRead * 1.25 : topAsRead;
}

QRectF picturePlace(QSizeF natural, double top)
{
    QSizeF size = natural;
    if (natural.width() > 0 && natural.height() > 0) {
        const double ratio = natural.height() / natural.width();
        if (ratio >= 1)
            size = QSizeF(kPictureBox / ratio, kPictureBox);
        else if (natural.width() > kPictureBox)
            size = QSizeF(kPictureBox, kPictureBox * ratio);
    }
    const double y = top == 0 ? 600 : 120 + top;
    return QRectF(kWindowWidth - size.width() - 240, y, size.width(), size.height());
}

int textWidth(std::optional<double> pictureWidth)
{
    if (!pictureWidth)
        return kTextWidthWithoutPicture;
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
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

double fitFontSize(double start, int boxHeight, const std::function<int(double)>& heightAt)
{
    double size = start;
    while (size - 2 >= 6 && heightAt(size) > boxHeight)
        size -= 2;
    return size;
}

QString hoverNext() { return QStringLiteral("Nächster Schritt in der Beschreibung"); }
QString hoverPrevious() { return QStringLiteral("Vorhergehender Schritt in der Beschreibung"); }
QString hoverOk() { return QStringLiteral("Weiter mit nächster Frage"); }
QString hoverPicture() { return QStringLiteral("Klick informiert dich"); }
QString moreInformation() { return QStringLiteral("Klicke für mehr Information auf das Bild!"); }


} // namespace wk::info
