#pragma once

#include <QLabel>

class QFocusEvent;
class QPainter;

namespace wk {

// The keys that press a control holding the focus, as on a button.
bool isPressKey(int key);

// Whether the pupil's last input was a key rather than a mouse button: focus
// that moves by itself (a focused control hidden) must not show a mouse user
// what the keyboard shows. Watched once installAccessibility() ran.
bool keyboardInUse();

// The keyboard focus ring of the controls that have no focus look of their
// own (pictures and words that act): a white ring around a black one, so it
// stands out at least 3:1 on every background of the program.
void drawFocusRing(QPainter& painter, const QRect& area);

// When a control shows its ring: only once the keyboard is in use. Focus
// that comes by Tab or a key shows it; focus given when a window opens or
// comes back keeps what the control showed before, so a mouse user never
// sees a ring.
class FocusCue {
public:
    // True when the ring changed.
    bool focusIn(const QFocusEvent* event);
    bool keyPressed();
    bool shown(const QWidget* widget) const;

private:
    bool m_keyboard = false;
};

// A label that acts, like the menu words: a click, and when pressable the
// Tab key's focus and Space or Return, press it; a screen reader sees a
// button named by its text or its accessible name.
class PressLabel : public QLabel {
    Q_OBJECT
public:
    explicit PressLabel(QWidget* parent = nullptr);
    explicit PressLabel(const QString& text, QWidget* parent = nullptr);

    // Pressable labels take the focus by Tab only: a click acts without
    // moving the focus, as before.
    void setPressable(bool pressable);
    bool isPressable() const { return focusPolicy() != Qt::NoFocus; }
    // A label whose window acts on the mouse button itself (as it goes
    // down) leaves clicks alone; keys and a screen reader still press it.
    void setPressedByMouse(bool pressed) { m_byMouse = pressed; }

public slots:
    void press();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusCue m_cue;
    bool m_byMouse = true;
};

} // namespace wk
