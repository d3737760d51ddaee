/*
 * Reads and writes gap-text question files by passing the bytes, the grouped numbering and
 * visitFields to qf::readWith and qf::writeWith.
 */
#include "gaptextfile.h"

namespace wk {

qf::ReadResult<GapTextQuestion> readGapTextQuestion(const QByteArray& bytes)
{
    return qf::readWith<GapTextQuestion>(bytes, kGapTextNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeGapTextQuestion(const GapTextQuestion& q, QString* error)
{
    return qf::writeWith(q, kGapTextNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
