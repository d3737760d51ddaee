#pragma once

// A reader of GIFT, the plain-text question format of Moodle: questions
// separated by empty lines, "//" comment lines, "::Name::", "$CATEGORY:",
// and an answer part in braces for each type.

#include "importedquestion.h"

namespace wk::import {

inline constexpr qint64 kMaxGiftBytes = 2 * 1024 * 1024;

// Bytes in UTF-8 (a byte order mark is skipped). Never fails as a whole: a
// question that cannot be read comes back as Unsupported with a note.
ParseResult parseGift(const QByteArray& bytes);

} // namespace wk::import
