// What an entry's window does with its messages: caption buttons, folder
// menus and the enlargement of file dialogs. Called by the window-procedure
// hook for every message of a window that has an entry of a kind above 0.
#pragma once

#include <windows.h>

#include "record.h"

namespace dravik::win {

void HandleWindowMessage(WindowEntry& entry, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Lets the frame metrics be asked for again after a message that says the
// system's settings changed; any other message does nothing.
void ForgetSystemMetrics(UINT message) noexcept;

// Destroys the button icons kept for drawing (at detach).
void ReleaseButtonIcons() noexcept;

// The thread message hook's work (clicks on caption buttons). Returns true
// when the message was handled and must not reach the next hook.
bool HandleQueuedMessage(int code, WPARAM wParam, LPARAM lParam);

} // namespace dravik::win
