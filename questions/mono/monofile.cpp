/*
 * Reads and writes Mono Choice question files through the shared qf routines, with visitFields
 * fixing the fields and kMonoNumbering the numbering.
 */
#include "monofile.h"

namespace wk {

qf::ReadResult<MonoQuestion> readMonoQuestion(const QByteArray& bytes)
{
    return qf::readWith<MonoQuestion>(bytes, kMonoNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeMonoQuestion(const MonoQuestion& q, QString* error)
{
    return qf::writeWith(q, kMonoNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
