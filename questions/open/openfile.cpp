/*
 * Reads and writes open questions by handing visitFields to the generic qf reader and writer with
 * the same numbering.
 */
#include "openfile.h"

namespace wk {

qf::ReadResult<OpenQuestion> readOpenQuestion(const QByteArray& bytes)
{
    return qf::readWith<OpenQuestion>(bytes, kOpenNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeOpenQuestion(const OpenQuestion& q, QString* error)
{
    return qf::writeWith(q, kOpenNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
