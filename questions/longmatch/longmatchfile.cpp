/*
 * Reads and writes type-7 question files by giving the shared field walk, visitFields, to the
 * generic reader and writer with this type's numbering.
 */
#include "longmatchfile.h"

namespace wk {

qf::ReadResult<LongMatchQuestion> readLongMatchQuestion(const QByteArray& bytes)
{
    return qf::readWith<LongMatchQuestion>(bytes, kLongMatchNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeLongMatchQuestion(const LongMatchQuestion& q, QString* error)
{
    return qf::writeWith(q, kLongMatchNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
