/*
 * Declares the matching question window, its frame layout function and its registration. The
 * public getters give read access to the rows, the insert button, the setup and each row's lock
 * state.
 */
#pragma once

#include "matchingfile.h"
#include "matchinglogic.h"
#include "questionwindow.h"

#include <array>

class QLineEdit;

namespace wk {

// The Zuordnung window: up to five statements, each with a field for the
// matching term, typing aids and colour help.
class frm3 : public QuestionWindow {
    Q_OBJECT
public:
    frm3(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // The frame's opening, then the type's own tip 1 rule.
    bool load();

    // No bounds check: i must be 0 to 4, as in the other row getters.
    QLineEdit* field(int i) const { return m_fields[i]; }
    QLabel* statement(int i) const { return m_statements[i]; }
    QLabel* colourHelpLabel() const { return m_noColourHelp; }
    SSCommand* insertButton() const { return m_insert; }
    const MatchingSetup& setup() const { return m_setup; }
    bool locked(int i) const { return m_locked[i]; }

    static QString helpText() { return matchingtext::typeHelp(); }

protected:
    bool readQuestion(const QByteArray& bytes, QString& error) override;
    void permute() override;
    void showAnswers() override;
    QString typeHelpText() const override { return helpText(); }
    void submit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int fieldIndex(QObject* object) const;
    void toggleOverwrite();
    void keyReleased(int i);
    void leaveField(int i);
    void solve(int i);
    void takeDottedTip();
    void keyOutsideFields();
    std::array<QString, 5> texts() const;

    MatchingQuestion m_question;
    MatchingSetup m_setup;
    MatchingAnswer m_answer;
    // Filled by the constructor, one entry per row, and owned by the window as Qt children.
    std::array<QLineEdit*, 5> m_fields{};
    std::array<QLabel*, 5> m_statements{};
    // Set by solve() and by a completed submission; nothing in the window sets it back to false.
    std::array<bool, 5> m_locked{};
    QLabel* m_noColourHelp = nullptr;
    SSCommand* m_insert = nullptr;
    // Set when a field gains the focus, cleared when an unlocked field loses it to something other
    // than another window or a popup.
    bool m_fieldHasFocus = false;
};

FrameLayout matchingFrameLayout();

void registerMatching();

} // namespace wk
