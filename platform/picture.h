#pragma once

#include <QImage>
#include <QString>

namespace wk {

// Loads a BMP, JPG, ICO or WMF picture named by a Windows-style path text. A name
// carrying "XX" at positions 4 and 5 addresses a picture store this program
// does not have. Returns a null image on any failure; callers take their
// own failure path.
QImage loadPicture(const QString& windowsPath);

bool isPictureStoreName(const QString& fileName);

} // namespace wk
