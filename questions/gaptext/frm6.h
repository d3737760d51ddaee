/*
 * Declares the window for gap-text questions, built on QuestionWindow: a text pane with numbered
 * gaps, a hint frame, nine choice panels and a start-again button. It keeps the read question and
 * the player's answer by value, and overrides the base window's hooks for reading, permuting,
 * showing answers, submitting and handling keys and mouse events. The comparison widgets shown
 * after a wrong answer come from makeComparison, which each of their four accessors calls before
 * returning its pointer.
 */
#pragma once

#include "gaptextfile.h"
#include "gaptextlogic.h"
#include "questionwindow.h"

#include <array>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace wk {

// The Lückentext window: a text with numbered gaps, filled from nine
// choice panels, and the comparison view after the evaluation.
class frm6 : public QuestionWindow {
    Q_OBJECT
public:
    frm6(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QPlainTextEdit* gapText() const { return m_text; }
    // k indexes the array directly with no range check, so it must be 0 to 8.
    SSPanel* panel(int k) const { return m_panels[k]; }
    SSCommand* repeatButton() const { return m_repeat; }
    QGroupBox* hintFrame() const { return m_hint; }
    // The comparison shown after a wrong answer; made when first needed.
    QLabel* resultLabel() { makeComparison(); return m_result; }
    QPlainTextEdit* minePane() { makeComparison(); return m_mine; }
    QPlainTextEdit* solutionPane() { makeComparison(); return m_solution; }
    QPushButton* compareButton() { makeComparison(); return m_compare; }
    const GapTextAnswer& answer() const { return m_answer; }
    const GapTextQuestion& question() const { return m_question; }
    GapSelection selection() const;

    // Marks gap n as the digit key does.
    void markGap(int digit);
    void clickPanel(int k);
    void startAgain();

    // Static, so the help text can be had without a window; typeHelpText returns the same text.
    static QString helpText() { return gaptexttext::typeHelp(); }

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void permute() override;
    void showAnswers() override;
    QString typeHelpText() const override { return helpText(); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void makeComparison();
    void doubleClicked(const QPoint& position);
    void select(GapSelection selection);
    void showComparison(const Comparison& comparison, double points);
    static int digitOf(const QKeyEvent* event);

    // Held by value; answer() and question() hand out const references into these, valid as long
    // as the window lives.
    GapTextQuestion m_question;
    GapTextAnswer m_answer;
    int m_errors = 0;
    bool m_locked = true;
    bool m_finished = false; // the points are booked
    QPlainTextEdit* m_text = nullptr;
    QGroupBox* m_hint = nullptr;
    std::array<SSPanel*, 9> m_panels{};
    SSCommand* m_repeat = nullptr;
    QLabel* m_result = nullptr;
    QPlainTextEdit* m_mine = nullptr;
    QPlainTextEdit* m_solution = nullptr;
    QPushButton* m_compare = nullptr;
};

FrameLayout gapTextFrameLayout();

void registerGapText();

} // namespace wk
