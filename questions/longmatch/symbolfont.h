#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// The symbol font of the secret writing ("Wingdings"). Debian's fonts-wine
// ships a compatible file; it is loaded for this program only, from the
// first candidate file that exists and holds a font.
QStringList defaultSymbolFontFiles();
// Tests point the look-up elsewhere; an empty list restores the default.
void setSymbolFontFiles(const QStringList& files);
// The family to use, or an empty text when no symbol font can be had.
QString symbolFontFamily();

// The free Wingdings file draws only some letters. So that no letter shows
// plainly, each character is drawn by the first of the symbol fonts beside
// it (Wingdings, Webdings, Marlett, Symbol) that has a glyph for it; an
// umlaut takes the symbol of its plain letter. The result is rich text for
// a label; empty when no symbol font can be had.
QString secretWritingHtml(const QString& text);
// The families secretWritingHtml() may use, Wingdings first.
QStringList secretWritingFamilies();

} // namespace wk
