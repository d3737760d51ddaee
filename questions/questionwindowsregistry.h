#pragma once

namespace wk {

// Registers every question window of this folder with the question dispatch.
void registerQuestionWindows();

} // namespace wk
