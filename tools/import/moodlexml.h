#pragma once

// A reader of Moodle XML question banks (<quiz><question type="...">).
// QXmlStreamReader without any DTD: a document that declares one is refused,
// so no entity, internal or external, is ever expanded.

#include "importedquestion.h"

namespace wk::import {

inline constexpr qint64 kMaxMoodleXmlBytes = 16 * 1024 * 1024;

ParseResult parseMoodleXml(const QByteArray& bytes);

} // namespace wk::import
