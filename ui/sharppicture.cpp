#include "sharppicture.h"

#include "picture.h"

#include <QPixmap>

namespace wk {

SharpPicture::SharpPicture(QWidget* parent) : QLabel(parent)
{
    // Only for the moment before the first size is known; afterwards the
    // picture already has the size of the place.
    setScaledContents(true);
}

void SharpPicture::setPicture(const QString& windowsPath, const QImage& bitmap)
{
    m_path = windowsPath;
    m_bitmap = bitmap;
    redraw();
}

void SharpPicture::clearPicture()
{
    m_path.clear();
    m_bitmap = QImage();
    clear();
}

void SharpPicture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    redraw();
}

void SharpPicture::redraw()
{
    if (m_bitmap.isNull()) {
        clear();
        return;
    }
    const QImage drawn = pictureAtSize(m_path, m_bitmap, contentsRect().size());
    setPixmap(QPixmap::fromImage(drawn.isNull() ? m_bitmap : drawn));
}

} // namespace wk
