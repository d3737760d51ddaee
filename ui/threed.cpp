/*
 * Draws the program's 3-D command button and sets up its raised panel. SSCommand paints itself
 * completely: a grey face, then two edge rings whose light and shadow swap when the button is down
 * or checked. An icon and caption are centred together inside the bevel and padding, moved one
 * pixel right and down when sunken, and a dotted frame shows the focus. The setters store a value
 * and repaint. SSPanel gets the same face colour and a raised 2-pixel frame through QFrame and its
 * palette, and acts as a PressLabel.
 */
#include "threed.h"

#include "accessibility.h"

#include <QKeyEvent>
#include <QPainter>

namespace wk {

namespace {
const QColor kFace(0xc0, 0xc0, 0xc0);
const QColor kLight(0xff, 0xff, 0xff);
const QColor kShadow(0x40, 0x40, 0x40);
const QColor kDisabledText(0x80, 0x80, 0x80);
// Bevel depth in pixels; the caption inset and the focus frame are both measured from it.
constexpr int kBevel = 2;
} // namespace

// The upper-left edges stop one pixel short, so the lower-right colour owns the corners. For a
// 120x44 ring the top row covers x 0 to 118, and the right column at x 119 covers all 44 rows.
void drawEdgeRing(QPainter& painter, const QRect& ring, const QColor& upperLeft, const QColor& lowerRight)
{
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), upperLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height() - 1), upperLeft);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), lowerRight);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), lowerRight);
}

SSCommand::SSCommand(QWidget* parent, const QString& caption) : QPushButton(caption, parent)
{
    installAccessibility();
    // Unlike PressLabel, a click or Tab gives the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Return does not press a button by accident; a window names its default.
    setAutoDefault(false);
    // Allowed because paintEvent fills the whole rect before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SSCommand::keyPressEvent(QKeyEvent* event)
{
    // Return clicks on the key press. A disabled button still takes the key, so it goes nowhere
    // else. Other keys, Space among them, go to QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        if (isEnabled())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SSCommand::setForeColor(const QColor& colour)
{
    m_foreColour = colour;
    update();
}

void SSCommand::setPadding(int pixels)
{
    m_padding = pixels;
    update();
}

void SSCommand::setCaptionShown(bool shown)
{
    if (shown == m_captionShown)
        return;
    m_captionShown = shown;
    update();
}

void SSCommand::setFontSize(double points)
{
    // Only the size changes; weight and family stay as they were.
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

// Drawn here rather than through a style sheet: a style sheet costs every
// button its own parsed rules and a window's opening a good part of its time.
void SSCommand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, kFace);
    // A checked button also looks pressed in.
    const bool sunken = isDown() || isChecked();
    const QColor& upperLeft = sunken ? kShadow : kLight;
    const QColor& lowerRight = sunken ? kLight : kShadow;
    for (int i = 0; i < kBevel; ++i)
        drawEdgeRing(painter, all.adjusted(i, i, -i, -i), upperLeft, lowerRight);

    // With no padding the content area is 2 pixels in from each edge.
    const int inset = kBevel + m_padding;
    QRect inside = all.adjusted(inset, inset, -inset, -inset);
    if (sunken)
        inside.translate(1, 1);
    const QPixmap picture = icon().isNull()
        ? QPixmap()
        : icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QSize pictureSize = picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize();
    const QString caption = m_captionShown ? text() : QString();
    // The 4-pixel gap appears only when there is both a picture and a caption.
    const int gap = !picture.isNull() && !caption.isEmpty() ? 4 : 0;
    const int captionWidth = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption);
    const int width = pictureSize.width() + gap + captionWidth;
    // Picture, gap and caption are centred as one group: inside 116 wide with 16 + 4 + 60 = 80
    // starts 18 pixels in.
    int x = inside.left() + (inside.width() - width) / 2;
    if (!picture.isNull()) {
        painter.drawPixmap(x, inside.top() + (inside.height() - pictureSize.height()) / 2, picture);
        x += pictureSize.width() + gap;
    }
    if (!caption.isEmpty()) {
        painter.setPen(isEnabled() ? m_foreColour : kDisabledText);
        // Without a picture the caption is centred in the whole content area; with one, it gets a
        // box of its own width after the picture. TextShowMnemonic underlines the letter after an
        // ampersand.
        const QRect captionRect = picture.isNull() ? inside : QRect(x, inside.top(), captionWidth, inside.height());
        painter.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }

    if (hasFocus()) {
        // The dotted frame of a focused command button, inside its bevel.
        QPen dots(Qt::black, 1, Qt::DotLine);
        painter.setPen(dots);
        // One pixel inside the bevel, from x 3 to w-4 with the 1-pixel pen.
        painter.drawRect(all.adjusted(kBevel + 1, kBevel + 1, -kBevel - 2, -kBevel - 2));
    }
}

SSPanel::SSPanel(QWidget* parent) : PressLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // Without auto-fill the palette's Window colour would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);
}

void SSPanel::setForeColor(const QColor& colour)
{
    QPalette pal = palette();
    // The text colour goes through the palette, which QLabel draws its text with.
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}


} // namespace wk
