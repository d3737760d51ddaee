/*
 * Declares the sign-on dialog: a WinkoraDialog with a name field and an OK button reachable
 * through accessors, its own key handling and two private handlers.
 */
#pragma once

#include "forms.h"

class QLineEdit;

namespace wk {

class SSCommand;

// The sign-on window: the pupil types a first name.
class frmHallo : public WinkoraDialog {
    Q_OBJECT
public:
    frmHallo(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    QLineEdit* txtUser() const { return m_txtUser; }
    SSCommand* cmdOK() const { return m_cmdOK; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void onOk();

    QLabel* m_imgHallo = nullptr;
    QLineEdit* m_txtUser = nullptr;
    SSCommand* m_cmdOK = nullptr;
};

} // namespace wk
