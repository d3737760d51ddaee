#pragma once

#include <QImage>
#include <QString>

namespace wk {

// Loads a BMP, JPG, ICO or WMF picture named by a Windows-style path text. A name
// carrying "XX" at positions 4 and 5 addresses a picture store this program
// does not have. Returns a null image on any failure; callers take their
// own failure path.
QImage loadPicture(const QString& windowsPath);

class ImageCache;

// As pictureAtSize, for a picture shown at every start: drawn (or scaled)
// once per size and kept in the cache until its files change.
QImage pictureAtSizeKept(const QString& windowsPath, QSize size, const ImageCache& cache);

bool isPictureStoreName(const QString& fileName);

// A picture as it is shown, size pixels large. Where the drawing it was made
// from lies beside it ("WINKEL.BMP.svg" beside "WINKEL.BMP"), the drawing is
// drawn at that size, so it stays sharp when enlarged; otherwise the bitmap
// (already loaded by the caller) is stretched smoothly.
QImage pictureAtSize(const QString& windowsPath, const QImage& bitmap, QSize size);

} // namespace wk
