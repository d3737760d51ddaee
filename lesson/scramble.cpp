/*
 * Converts lesson text between its scrambled stored form and plain bytes, one byte at a time, so
 * the output is always as long as the input. scramble cannot fail, while unscramble returns
 * nothing when a byte cannot be shifted back.
 */
#include "scramble.h"

namespace wk::scramble {

std::optional<QByteArray> unscramble(QByteArrayView stored)
{
    QByteArray plain(stored.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const auto code = static_cast<unsigned char>(stored[i]);
        // This is checked before the shift, because 122 + 5 would otherwise give DEL.
        if (code == kExchangeCode) {
            plain[i] = static_cast<char>(kExchanged);
            continue;
        }
        const int shifted = code + kShift;
        // For example, a stored 251 gives 256, and the whole text fails.
        if (shifted > 255)
            return std::nullopt;
        plain[i] = static_cast<char>(shifted);
    }
    return plain;
}

QByteArray scramble(QByteArrayView plain)
{
    QByteArray stored(plain.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto code = static_cast<unsigned char>(plain[i]);
        // This is checked first, because 39 - 5 would give the double quote. Codes 0..4 become 27,
        // which reads back as a blank.
        if (code == kExchanged)
            stored[i] = static_cast<char>(kExchangeCode);
        else if (code < kShift)
            stored[i] = static_cast<char>(' ' - kShift);
        else
            stored[i] = static_cast<char>(code - kShift);
    }
    return stored;
}

} // namespace wk::scramble
