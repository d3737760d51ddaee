#pragma once

namespace wk {

// Registers the windows of this folder with the question dispatch.
void registerViewerWindows();

} // namespace wk
