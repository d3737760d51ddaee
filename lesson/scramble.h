#pragma once

#include <QByteArray>

#include <optional>

namespace wk::scramble {

// Text fields of lessons and questions are stored with every code shifted
// down by kShift. The one code that would become a double quote (kExchanged)
// is stored as kExchangeCode instead, so a scrambled text can always be
// written between quotes.
//
// Why these values hold up:
//  - kExchanged - kShift == 34, the double quote ('\'' - 5 == '"').
//  - kExchangeCode (122) is otherwise produced only by DEL (127), which never
//    occurs in German text, so every real character round-trips.
//  - Printable text (32..255), TAB, CR and LF scramble to 4..250; the codes
//    10 and 13 would need 15 and 18, which are control codes, so a scrambled
//    text never holds a line break and its quoting stays intact.
inline constexpr int kShift = 5;
inline constexpr unsigned char kExchanged = 39;
inline constexpr unsigned char kExchangeCode = 122;
static_assert(kExchanged - kShift == '"');
static_assert(kExchangeCode + kShift == 127);

// Fails when a code would leave the 8-bit range (a damaged file).
std::optional<QByteArray> unscramble(QByteArrayView stored);

// Control codes below kShift cannot be shifted down; they have no place in a
// lesson text and are stored as a blank.
QByteArray scramble(QByteArrayView plain);

} // namespace wk::scramble
