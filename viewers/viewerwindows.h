#pragma once

namespace wk {

// Registers the windows of this folder: the information page with the
// question dispatch, the tip windows and picture viewers with the aids, the
// help viewer and the about window with the menu.
void registerViewerWindows();

} // namespace wk
