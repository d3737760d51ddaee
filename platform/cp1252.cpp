/*
 * Converts between Windows code page 1252 bytes and UTF-16 characters, one byte to one code unit.
 * Only bytes 0x80..0x9F go through the 32-entry table; all other bytes keep their value as the
 * code point. The buffer functions apply the single-character mappings in order.
 */
#include "cp1252.h"

#include <array>

namespace wk {

namespace {

// 0x80..0x9F; the five unassigned codes pass through as C1 controls so that
// every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t cp1252ToUnicode(unsigned char byte)
{
    // Example: byte 0x80 reads kHighControls[0], which is 0x20AC; byte 0xE4 falls through
    // unchanged.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

bool unicodeToCp1252(char16_t ch, unsigned char& byte)
{
    // These code points equal their byte; a character in 0x80..0x9F still goes to the table, where
    // the C1 pass-through entries such as 0x0081 map back to their own byte.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text;
    // Each byte gives exactly one UTF-16 unit, so the final size is known before the loop.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray toCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        // unicodeToCp1252 writes byte only on success, so the preset '?' stays for unmapped
        // characters, including each half of a surrogate pair.
        unsigned char byte = '?';
        unicodeToCp1252(ch.unicode(), byte);
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

} // namespace wk
