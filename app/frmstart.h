#pragma once

#include <QWindow>

#include <functional>
#include <memory>

class QBackingStore;

namespace wk {

class ProgramState;
class Prompt;
class SingleInstance;

// The full-screen light-grey backdrop behind every window. Loading it is the
// start-up: refuse a second instance, fill the screen, empty the notes file
// and show the main menu modally.
//
// A plain window rather than a widget: it shows one colour, which the window
// system can fill by itself, so the program keeps no screen-sized picture of
// it (several megabytes). Where it cannot, the backdrop paints itself.
class frmStart : public QWindow {
    Q_OBJECT
public:
    using MenuRunner = std::function<void()>;

    frmStart(ProgramState& state, Prompt& prompt, SingleInstance& instance, MenuRunner showMenu = {});
    ~frmStart() override;

    // Runs the start-up sequence; returns when the menu (or, without one,
    // the backdrop itself) is closed. False when another instance runs.
    bool load();

    static QString secondInstanceMessage();
    static QColor colour();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void paint();

    ProgramState& m_state;
    Prompt& m_prompt;
    SingleInstance& m_instance;
    MenuRunner m_showMenu;
    bool m_closed = false;
    bool m_filledByServer = false;
    std::unique_ptr<QBackingStore> m_store;
};

} // namespace wk
