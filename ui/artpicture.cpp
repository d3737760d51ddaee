/*
 * Supplies the program's built-in SVG pictures as images and shows them in a widget that can act
 * as a button. artImage renders a drawing at the requested size through the shared image cache,
 * and ArtPicture asks for it again on every paint, by its name and its current size. Whether the
 * widget is pressable is held only in its focus policy; press is the one path by which a click, a
 * key or the accessibility action emits clicked.
 */
#include "artpicture.h"

#include "accessibility.h"
#include "imagecache.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace wk {

QImage artImage(const QString& name, QSize size)
{
    QFile source(QStringLiteral(":/art/%1.svg").arg(name));
    if (name.isEmpty() || size.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray drawing = source.readAll();
    // Rendered once per size and kept: parsing and rendering a drawing costs
    // more than building the small window around it.
    const QString slot = QStringLiteral("zeichnung:%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
    const ImageCache& cache = ImageCache::user();
    // The drawing's bytes go to find and keep along with a key built from name and size, so each
    // size of a picture is its own entry.
    QImage image = cache.find(slot, drawing);
    if (image.isNull()) {
        QSvgRenderer renderer(drawing);
        if (!renderer.isValid())
            return {};
        // Premultiplied ARGB cleared to transparent, so whatever the drawing leaves uncovered
        // stays see-through; the renderer scales the drawing to fill the whole image.
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        cache.keep(slot, drawing, image);
    }
    return image;
}

ArtPicture::ArtPicture(QWidget* parent) : QWidget(parent)
{
    installAccessibility();
}

void ArtPicture::setPressable(bool pressable)
{
    // No flag is stored; isPressable reads pressability back from this policy.
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
}

void ArtPicture::press()
{
    emit clicked();
}

void ArtPicture::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left-button release inside the picture presses, so sliding off before letting go
    // cancels.
    if (isPressable() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void ArtPicture::keyPressEvent(QKeyEvent* event)
{
    if (m_cue.keyPressed())
        update();
    // Auto-repeat is ignored, so holding Space presses once; keys that do not press pass on to
    // QWidget.
    if (isPressable() && isPressKey(event->key()) && !event->isAutoRepeat()) {
        press();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ArtPicture::focusInEvent(QFocusEvent* event)
{
    m_cue.focusIn(event);
    update();
    QWidget::focusInEvent(event);
}

void ArtPicture::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void ArtPicture::setArt(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void ArtPicture::paintEvent(QPaintEvent*)
{
    const QImage picture = image();
    if (picture.isNull() && !m_cue.shown(this))
        return;
    // The painter is clipped to the region to paint already.
    QPainter painter(this);
    if (!picture.isNull())
        painter.drawImage(0, 0, picture);
    if (m_cue.shown(this))
        drawFocusRing(painter, rect());
}

} // namespace wk
