#pragma once

#include "pressable.h"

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
//
// A picture that acts (a lesson picture of the menu) is pressable: a click,
// and the Tab key's focus with Space or Return, press it.
class ArtPicture : public QWidget {
    Q_OBJECT
public:
    explicit ArtPicture(QWidget* parent = nullptr);

    // An empty name shows nothing.
    void setArt(const QString& name);
    const QString& art() const { return m_name; }
    bool hasArt() const { return !m_name.isEmpty(); }

    // The picture as this place shows it.
    QImage image() const { return artImage(m_name, size()); }

    // Pressable pictures take the focus by Tab only, so a click acts
    // without moving the focus, as before.
    void setPressable(bool pressable);
    bool isPressable() const { return focusPolicy() != Qt::NoFocus; }

public slots:
    void press();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_name;
    FocusCue m_cue;
};

} // namespace wk
