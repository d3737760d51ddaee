#pragma once

#include "pressable.h"

#include <QColor>
#include <QPushButton>

class QPainter;

namespace wk {

// One ring of a 3-D edge, a pixel wide: the upper and left side in one
// colour, the lower and right side in the other.
void drawEdgeRing(QPainter& painter, const QRect& ring, const QColor& upperLeft, const QColor& lowerRight);

// The raised 3-D command button of the question and menu windows: a caption,
// an optional picture, a fore colour.
class SSCommand : public QPushButton {
    Q_OBJECT
public:
    explicit SSCommand(QWidget* parent = nullptr, const QString& caption = {});
    void setForeColor(const QColor& colour);
    const QColor& foreColor() const { return m_foreColour; }
    // Space between the bevel and the caption, in pixels.
    void setPadding(int pixels);
    void setFontSize(double points);
    // A blinking caption is hidden on the screen only; the text, and so the
    // button's name for a screen reader, stays.
    void setCaptionShown(bool shown);
    bool captionShown() const { return m_captionShown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return presses a focused button as Space does (a window's default
    // button is still only its own choice).
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_foreColour = Qt::black;
    int m_padding = 2;
    bool m_captionShown = true;
};

// The 3-D panel: a bevelled area with centred, word-wrapped text. A panel
// that acts (a word to choose, a message to click away) is made pressable.
class SSPanel : public PressLabel {
    Q_OBJECT
public:
    explicit SSPanel(QWidget* parent = nullptr);
    void setForeColor(const QColor& colour);
};

} // namespace wk
