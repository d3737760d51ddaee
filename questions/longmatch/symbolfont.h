#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// The font of the secret writing: DejaVu Sans (Debian's fonts-dejavu-core),
// which draws every symbol of the code (secretWriting()). It is loaded for
// this program from the first candidate file that exists and holds a font.
QStringList defaultSymbolFontFiles();
// Tests point the look-up elsewhere; an empty list restores the default.
void setSymbolFontFiles(const QStringList& files);
// The family to use, or an empty text when no such font can be had.
QString symbolFontFamily();
// The file the family was loaded from (empty when none).
QString symbolFontFile();

} // namespace wk
