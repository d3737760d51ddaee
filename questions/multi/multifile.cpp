/*
 * Reads and writes Multiple Choice question files by passing visitFields and kMultiNumbering to
 * the shared qf helpers, so both directions use one field order.
 */
#include "multifile.h"

namespace wk {

qf::ReadResult<MultiQuestion> readMultiQuestion(const QByteArray& bytes)
{
    return qf::readWith<MultiQuestion>(bytes, kMultiNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeMultiQuestion(const MultiQuestion& q, QString* error)
{
    return qf::writeWith(q, kMultiNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
