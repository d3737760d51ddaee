/*
 * Gives labels the press behaviour of a button and decides when a keyboard focus ring is drawn.
 * FocusCue keeps a single flag for whether the keyboard is in use: Tab, Backtab or shortcut focus
 * takes it from keyboardInUse(), mouse focus clears it, any key press sets it, and other focus
 * reasons leave it alone. PressLabel passes its focus and key events through its cue and repaints.
 * After QLabel has painted, it draws the ring only while the cue is on and the label has the
 * focus. A mouse release and the press keys both go through press(), which emits clicked.
 */
#include "pressable.h"

#include "accessibility.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace wk {

bool isPressKey(int key)
{
    // The keypad's Enter counts as well as Return.
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void drawFocusRing(QPainter& painter, const QRect& area)
{
    // Three one-pixel frames, white, black, white, each one pixel further in. The extra -1 on the
    // right and bottom is needed because drawRect with a 1-pixel pen covers one more pixel than
    // the width: for an 80x60 area the outer frame covers columns 0 to 79. save/restore gives the
    // caller back its pen and brush.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(area.adjusted(1, 1, -2, -2));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(area.adjusted(2, 2, -3, -3));
    painter.restore();
}

bool FocusCue::focusIn(const QFocusEvent* event)
{
    const bool before = m_keyboard;
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        // Keyboard focus does not switch the ring on by itself; it takes whatever keyboardInUse()
        // reports.
        m_keyboard = keyboardInUse();
        break;
    case Qt::MouseFocusReason:
        m_keyboard = false;
        break;
    default:
        break; // a window opening or coming back keeps what was shown
    }
    return before != m_keyboard;
}

bool FocusCue::keyPressed()
{
    const bool before = m_keyboard;
    // Any key counts, even one the label ignores; the result is true only on the change from mouse
    // to keyboard.
    m_keyboard = true;
    return !before;
}

bool FocusCue::shown(const QWidget* widget) const
{
    // The flag outlives the focus, so a label without focus hides its ring here; the flag is not
    // reset.
    return m_keyboard && widget->hasFocus();
}

PressLabel::PressLabel(QWidget* parent) : QLabel(parent)
{
    installAccessibility();
}

PressLabel::PressLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    installAccessibility();
}

void PressLabel::setPressable(bool pressable)
{
    // Tab focus only: a click neither takes the focus nor shows a ring. isPressable() reads this
    // policy back.
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
}

void PressLabel::press()
{
    emit clicked();
}

void PressLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a release inside the label presses it, so dragging out before letting go cancels the
    // press.
    if (m_byMouse && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void PressLabel::keyPressEvent(QKeyEvent* event)
{
    // Repaint at the first key, so a label that already has the focus shows its ring at once.
    if (m_cue.keyPressed())
        update();
    // Auto-repeat is skipped, so holding Space presses only once. Press keys are used up here and
    // never reach QLabel.
    if (isPressable() && isPressKey(event->key()) && !event->isAutoRepeat()) {
        press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PressLabel::focusInEvent(QFocusEvent* event)
{
    // The update follows in every case, because a change of focus alone changes what shown()
    // returns.
    m_cue.focusIn(event);
    update();
    QLabel::focusInEvent(event);
}

void PressLabel::focusOutEvent(QFocusEvent* event)
{
    // The cue keeps its flag; the repaint lets shown() drop the ring now that the focus is gone.
    update();
    QLabel::focusOutEvent(event);
}

void PressLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_cue.shown(this)) {
        QPainter painter(this);
        drawFocusRing(painter, rect());
    }
}

} // namespace wk
