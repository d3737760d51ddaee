#pragma once

// A reader of GIFT, the plain-text question format of Moodle: questions
// separated by empty lines, "//" comment lines, "::Name::", "$CATEGORY:",
// and an answer part in braces for each type.

#include "importedquestion.h"

namespace wk::import {

inline constexpr qint64 kMaxGiftBytes = 2 * 1024 * 1024;

// The text of a bank file: UTF-16 by its byte order mark or by its zero
// bytes, else UTF-8. A UTF-8 file with a few bytes that are not UTF-8 stays
// UTF-8 and reads those bytes as Windows-1252; a file without UTF-8 is read
// as Windows-1252. `messages` says which, naming the odd bytes by line.
QString decodeBankText(const QByteArray& bytes, QStringList* messages = nullptr);

// Bytes in UTF-8 or UTF-16, as decodeBankText reads them. Never fails as a whole: a
// question that cannot be read comes back as Unsupported with a note.
ParseResult parseGift(const QByteArray& bytes);

} // namespace wk::import
