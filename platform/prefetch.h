#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace wk::prefetch {

// Pictures a window will need, made ahead on a helper thread while the
// program does other things, so the window finds them ready instead of
// decoding them on its way to the screen. Only for work that is safe off
// the main thread: reading and decoding files, drawing into a QImage.

// Starts making the picture known by key, unless it is already under way.
void start(const QString& key, std::function<QImage()> make);

// The picture started under key, waited for and handed over once; nothing
// when none was started, and the caller makes it itself.
std::optional<QImage> take(const QString& key);

// Waits for whatever is still being made and drops what nobody took. Call
// before the application object goes, which the helpers may still use.
void finish();

} // namespace wk::prefetch
