#pragma once

#include <QWidget>

#include <functional>

namespace wk {

class ProgramState;
class Prompt;
class SingleInstance;

// The full-screen light-grey backdrop behind every window. Loading it is the
// start-up: refuse a second instance, fill the screen, empty the notes file
// and show the main menu modally.
class frmStart : public QWidget {
    Q_OBJECT
public:
    using MenuRunner = std::function<void()>;

    frmStart(ProgramState& state, Prompt& prompt, SingleInstance& instance, MenuRunner showMenu = {});

    // Runs the start-up sequence; returns when the menu (or, without one,
    // the backdrop itself) is closed. False when another instance runs.
    bool load();

    static QString secondInstanceMessage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ProgramState& m_state;
    Prompt& m_prompt;
    SingleInstance& m_instance;
    MenuRunner m_showMenu;
    bool m_closed = false;
};

} // namespace wk
