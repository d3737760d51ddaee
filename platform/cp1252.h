#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// The course files are 8-bit text in Windows code page 1252. Qt's own codecs
// only cover Latin-1, which differs in 0x80..0x9F (Euro sign, typographic
// quotes, dashes), so the mapping is done here.
QString fromCp1252(QByteArrayView bytes);

// Characters without a place in code page 1252 become '?'.
QByteArray toCp1252(QStringView text);

// One byte <-> one character, for the scrambling that works code by code.
char16_t cp1252ToUnicode(unsigned char byte);
bool unicodeToCp1252(char16_t ch, unsigned char& byte);

} // namespace wk
