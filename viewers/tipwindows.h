#pragma once

#include "forms.h"

namespace wk {

// A tip's text beside the teacher of the main menu. Closes on any click and
// on Esc.
class TipWindow : public WinkoraDialog {
    Q_OBJECT
public:
    void setText(const QString& text);
    QLabel* lblHilfstext() const { return m_lblHilfstext; }
    QLabel* picture() const { return m_picture; }

protected:
    struct Layout {
        int width, height;
        QRect text;
        double fontPoints;
        QRect picture;
    };
    TipWindow(ProgramState& state, Prompt& prompt, QWidget* parent, const Layout& layout);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_lblHilfstext = nullptr;
    QLabel* m_picture = nullptr;
};

// Tip 1: the teacher left of the text.
class frmHilfstext : public TipWindow {
    Q_OBJECT
public:
    explicit frmHilfstext(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);
};

// Tip 2: the teacher right of the text.
class frmHilfstext2 : public TipWindow {
    Q_OBJECT
public:
    explicit frmHilfstext2(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);
};

void showTip1(ProgramState& state, Prompt& prompt, QWidget* parent, const QString& text);
void showTip2(ProgramState& state, Prompt& prompt, QWidget* parent, const QString& text);

} // namespace wk
