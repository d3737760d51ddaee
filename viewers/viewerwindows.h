#pragma once

namespace wk {

// Registers the windows of this folder: the information page with the
// question dispatch, the tip windows and picture viewers with the aids.
void registerViewerWindows();

} // namespace wk
