#pragma once

#include "monofile.h"
#include "monologic.h"
#include "questionwindow.h"

#include <array>

class QRadioButton;

namespace wk {

// The Mono Choice window: up to five answers, one to choose.
class frm1 : public QuestionWindow {
    Q_OBJECT
public:
    frm1(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QRadioButton* option(int k) const { return m_options[k]; }
    QLabel* answerLabel(int k) const { return m_answers[k]; }
    const MonoQuestion& question() const { return m_question; }

    static QString helpText();

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void permute() override;
    void showAnswers() override;
    QString typeHelpText() const override { return helpText(); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MonoQuestion m_question;
    MonoAnswer m_answer;
    std::array<QRadioButton*, 5> m_options{};
    std::array<QLabel*, 5> m_answers{};
};

// Where the frame's controls stand in the Mono Choice window.
FrameLayout monoFrameLayout();

void registerMonoChoice();

} // namespace wk
