#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPixmap>

class QAbstractScrollArea;
class QGroupBox;

namespace wk {

class ProgramState;
class Prompt;

// Fonts of the layouts; fontconfig supplies metric-compatible faces.
QFont arial(double points, bool bold = false);
QFont courier(double points, bool bold = false);
QFont sansSerif(double points, bool bold = false);

// A label placed in twips.
QLabel* placeLabel(QWidget* parent, int x, int y, int w, int h, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, bool wordWrap = true);
void placeTwips(QWidget* widget, int x, int y, int w, int h);

// Names an answer control for a screen reader by the label that shows its
// text (an answer beside its option, a statement beside its field), and
// ties the label to it.
void nameByLabel(QWidget* control, QLabel* label);
// Tells a screen reader what the colour of a scored answer tells the eye.
void announceVerdict(QWidget* control, bool right);

// A widget's background (filled only when opaque) and its text colour.
void setBackColour(QWidget* widget, const QColor& colour, bool opaque = true);
void setTextColour(QWidget* widget, const QColor& colour);

// Font fitting of the text boxes: from start down in steps of 2 points,
// never below 6, until the text wrapped to the box's width fits its height.
double fittedPointSize(const QFont& font, const QString& text, QSize box, double start);

// Makes what no window sizes itself grow with the zoom (Twips::zoom()): the
// application's font, which message boxes, input boxes and captions without
// a font of their own use, and the style's check marks, option circles and
// message icons. Call again after the zoom changes.
void applyZoomToApplication();

// For the next ms milliseconds every mouse click on the window (and its
// controls) is dropped.
void swallowClicks(QWidget* window, int ms);

// The plain look of the classic Windows controls for what the default style
// draws with costly gradients: a text box's scroll bars (grown with the zoom)
// and a frame with a caption.
void useClassicLook(QAbstractScrollArea* box);
void useClassicLook(QGroupBox* frame);

// Where a label draws its plain text, in the label's own coordinates, and
// whether that lies inside the label (nothing clipped).
QRect labelTextRect(const QLabel* label);
bool labelTextFits(const QLabel* label);
// Lowers the label's font in quarter points until its text fits, never below
// 6 points at zoom 1; a text that fits is left as it is.
void fitLabelFont(QLabel* label);

// The small hover help line: the text with a blank before and after,
// centred in its window at a fixed top.
class HoverHelp {
public:
    HoverHelp(QWidget* window, const QColor& background, bool bordered, int topTwips);
    void show(const QString& text);
    void hide();
    QLabel* label() const { return m_label; }

private:
    QWidget* m_window;
    QLabel* m_label;
    int m_top;
};

// One of the program's built-in pictures, drawn at the given size.
QPixmap artPicture(const QString& name, QSize size);

// Ends the program from anywhere: every open window closes and nothing
// opens any more.
void endProgram(ProgramState& state);

// The frame of every window of the program: no caption, no control box, a
// fixed size in twips, centred, modal. F10 and Pause ask before they end
// the program.
class WinkoraDialog : public QDialog {
    Q_OBJECT
public:
    WinkoraDialog(ProgramState& state, Prompt& prompt, int widthTwips, int heightTwips, const QColor& background,
                  QWidget* parent = nullptr);

    // Shows the window modally unless the program is ending.
    int execModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Whether Esc closes the window.
    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }
    void centre();

    ProgramState& m_state;
    Prompt& m_prompt;

private:
    bool m_escapeCloses = false;
};

} // namespace wk
