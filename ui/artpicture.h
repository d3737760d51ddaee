#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace wk {

// One of the program's built-in pictures, drawn at the given size: read back
// from the picture cache (mapped, not copied) or drawn from its drawing and
// kept there. Null for an unknown name or an empty size.
QImage artImage(const QString& name, QSize size);

// A built-in picture filling its place. It holds no pixels of its own: each
// paint takes the picture from artImage and lets it go again, so a window of
// many pictures costs no more memory than its own surface.
class ArtPicture : public QWidget {
public:
    explicit ArtPicture(QWidget* parent = nullptr);

    // An empty name shows nothing.
    void setArt(const QString& name);
    const QString& art() const { return m_name; }
    bool hasArt() const { return !m_name.isEmpty(); }

    // The picture as this place shows it.
    QImage image() const { return artImage(m_name, size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

} // namespace wk
