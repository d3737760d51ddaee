// Which windows the library looks after, decided from the window class and,
// for the office dialogs, from the controls the dialog has.
#pragma once

#include <cstdint>
#include <string_view>

namespace dravik {

enum class WindowKind : std::int16_t {
    None = 0,
    CommonDialog = 1,
    Office97Dialog = 2,
    Office2000Dialog = 3,
    TfFileDialog = 4,
    ExplorerWindow = 5,
};

// Answers whether the window has a child control with the given id.
class ControlProbe {
public:
    virtual bool HasControl(int id) const = 0;

protected:
    ~ControlProbe() = default;
};

// Rows are tried in order; class names compare with exact letter case.
WindowKind ClassifyWindow(std::string_view className, const ControlProbe& controls);

} // namespace dravik
