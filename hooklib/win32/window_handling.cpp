#include "window_handling.h"

namespace dravik::win {

// Recognised windows are not augmented yet: the caption buttons, their menus
// and the enlargement of file dialogs come as the next step of the library.
// Entries are taken, kept and freed all the same, so the table is exercised.
void HandleWindowMessage(WindowEntry& /*entry*/, HWND /*window*/, UINT /*message*/, WPARAM /*wParam*/,
                         LPARAM /*lParam*/)
{
}

bool HandleQueuedMessage(int /*code*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return false;
}

} // namespace dravik::win
