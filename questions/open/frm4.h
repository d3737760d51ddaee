/*
 * Declares frm4, the QuestionWindow for open questions. It has accessors for each control and for
 * the loaded question, plus the private state that ties submit, the event filter and the fallback
 * frame together. m_question and m_submission persist across attempts. The event filter keeps
 * m_boxHasFocus and keyPressEvent reads it, while m_covered holds the focus policies that
 * coverControls took away until they are restored.
 */
#pragma once

#include "openfile.h"
#include "openlogic.h"
#include "questionwindow.h"

#include <QPointer>

#include <array>
#include <utility>
#include <vector>

class QGroupBox;
class QPlainTextEdit;
class QRadioButton;

namespace wk {

// The open question window: a free answer of up to 240 characters, possibly
// completing a preset text, with a fallback choice after the last failed
// attempt.
class frm4 : public QuestionWindow {
    Q_OBJECT
public:
    frm4(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QPlainTextEdit* answerBox() const { return m_box; }
    QLabel* answerPrompt() const { return m_lblFrage; }
    SSPanel* feedbackLabel() const { return m_lblFeedback; }
    QLabel* feedbackPicture() const { return m_imgFeedback; }
    QGroupBox* fallbackFrame() const { return m_fraZusatz; }
    // k must lie in 0 to 4, and std::array::operator[] does no range check.
    QRadioButton* fallbackOption(int k) const { return m_optZA[k]; }
    QLabel* fallbackLabel(int k) const { return m_lblZAntwort[k]; }
    SSCommand* fallbackSubmit() const { return m_fallbackSubmit; }
    SSCommand* insertButton() const { return m_einfg; }
    const OpenQuestion& question() const { return m_question; }
    // This is focus as tracked by the event filter, which ignores focus lost to another window or
    // a popup, so it can differ from QWidget::hasFocus().
    bool answerBoxHasFocus() const { return m_boxHasFocus; }

    static QString helpText();

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void showAnswers() override;
    QString typeHelpText() const override { return helpText(); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString boxText() const;
    void setBoxText(const QString& text);
    void showFeedback();
    void hideFeedback();
    void lockAnswerBox();
    void finishAnswerBox();
    void submitFallback();
    void toggleOverwrite();
    void showOverwriteMode();
    bool answerKeyPress(QKeyEvent* key);
    void answerLostFocus();
    void keepAnswerLength();
    void coverControls(bool covered);

    OpenQuestion m_question;
    OpenSubmission m_submission;
    bool m_boxHasFocus = false;
    // Guards keepAnswerLength against its own textChanged during a trim.
    bool m_trimming = false;

    QLabel* m_lblFrage = nullptr;
    QPlainTextEdit* m_box = nullptr;
    SSPanel* m_lblFeedback = nullptr;
    QLabel* m_imgFeedback = nullptr;
    QGroupBox* m_fraZusatz = nullptr;
    // The index 0 to 4 is the same as the button group id and the index into the question's
    // fallbackKeys and fallbackOptions.
    std::array<QRadioButton*, 5> m_optZA{};
    std::array<QLabel*, 5> m_lblZAntwort{};
    SSCommand* m_fallbackSubmit = nullptr;
    SSCommand* m_einfg = nullptr;
    // Widgets and the focus policies they had before coverControls set NoFocus; the list is
    // emptied on restore.
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> m_covered;
};

// Where the frame's controls stand in the open question window.
FrameLayout openFrameLayout();

void registerOpenQuestion();

} // namespace wk
