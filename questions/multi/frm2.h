#pragma once

#include "multifile.h"
#include "multilogic.h"
#include "questionwindow.h"

#include <array>

class QCheckBox;

namespace wk {

// The Multiple Choice window: up to five answers, any number to tick.
class frm2 : public QuestionWindow {
    Q_OBJECT
public:
    frm2(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QCheckBox* checkBox(int k) const { return m_boxes[k]; }
    QLabel* answerLabel(int k) const { return m_answers[k]; }
    const MultiQuestion& question() const { return m_question; }

    static QString helpText();

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void permute() override;
    void showAnswers() override;
    QString typeHelpText() const override { return helpText(); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MultiQuestion m_question;
    MultiAnswer m_answer;
    std::array<QCheckBox*, 5> m_boxes{};
    std::array<QLabel*, 5> m_answers{};
};

// Where the frame's controls stand in the Multiple Choice window.
FrameLayout multiFrameLayout();

void registerMultipleChoice();

} // namespace wk
