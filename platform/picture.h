#pragma once

#include <QImage>
#include <QString>

namespace wk {

// Loads a BMP, JPG, ICO or WMF picture named by a Windows-style path text. A name
// carrying "XX" at positions 4 and 5 addresses a picture store this program
// does not have. Returns a null image on any failure; callers take their
// own failure path.
QImage loadPicture(const QString& windowsPath);

// Starts loading the picture on a helper thread; the next loadPicture() of
// the same path takes the result instead of reading the file itself.
void prefetchPicture(const QString& windowsPath);

bool isPictureStoreName(const QString& fileName);

} // namespace wk
