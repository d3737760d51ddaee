/*
 * Reads and writes a type 3 question file by handing visitFields to the shared qf reader and
 * writer, with grouped numbering.
 */
#include "matchingfile.h"

namespace wk {

qf::ReadResult<MatchingQuestion> readMatchingQuestion(const QByteArray& bytes)
{
    return qf::readWith<MatchingQuestion>(bytes, kMatchingNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeMatchingQuestion(const MatchingQuestion& q, QString* error)
{
    return qf::writeWith(q, kMatchingNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
