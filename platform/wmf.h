#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace wk::wmf {

// Course pictures may be Windows Metafiles, with or without the placeable
// header. The records are read from untrusted bytes: every size and count is
// checked against the bytes at hand, unknown records are skipped, and a
// damaged tail ends the drawing early instead of failing it.

// Whether the bytes start like a metafile (placeable key or a plausible
// metafile header).
bool isMetafile(QByteArrayView bytes);

// The picture's own size in pixels at 96 dpi: the placeable header's
// bounding box at its units per inch, else the first window extent the
// records set. Empty when neither is known or the bytes are no metafile.
// Absurd sizes are scaled down to at most kMaxSide pixels on the longer side.
QSize naturalSize(QByteArrayView bytes);
constexpr int kMaxSide = 2048;

// Draws the metafile onto a transparent image of its natural size, or of
// the given size. Null when the bytes are no metafile.
QImage render(QByteArrayView bytes);
QImage render(QByteArrayView bytes, QSize size);

} // namespace wk::wmf
