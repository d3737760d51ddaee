#pragma once

namespace wk {

// Tells Qt's accessibility layer how the toolkit's own controls look to a
// screen reader: a picture or label that acts is a button with a press
// action, a picture that only shows is a graphic, each named by its
// accessible name. Called by every window of the program; the first call
// installs it, the others do nothing.
void installAccessibility();

} // namespace wk
