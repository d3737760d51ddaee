#pragma once

#include <functional>

class QWidget;

namespace wk {

class ProgramState;
class Prompt;

// The windows the main menu opens besides the lesson: the help viewer
// ("Hilfe", F1) and the about window ("©"). The viewers register them at
// start-up; tests put recorders in their place. A window that is not
// registered simply does not open.
struct MenuWindows {
    using Window = std::function<void(ProgramState&, Prompt&, QWidget* parent)>;

    Window help;
    Window about;

    static MenuWindows& instance()
    {
        static MenuWindows windows;
        return windows;
    }
};

} // namespace wk
