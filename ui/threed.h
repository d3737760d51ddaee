#pragma once

#include <QColor>
#include <QLabel>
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_foreColour = Qt::black;
    int m_padding = 2;
};

// The 3-D panel: a bevelled area with centred, word-wrapped text.
class SSPanel : public QLabel {
    Q_OBJECT
public:
    explicit SSPanel(QWidget* parent = nullptr);
    void setForeColor(const QColor& colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace wk
