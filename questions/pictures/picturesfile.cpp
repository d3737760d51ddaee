/*
 * Reads and writes type 9 question files by handing the shared field list visitFields and
 * kPicturesNumbering to the generic qf reader and writer.
 */
#include "picturesfile.h"

namespace wk {

qf::ReadResult<PicturesQuestion> readPicturesQuestion(const QByteArray& bytes)
{
    return qf::readWith<PicturesQuestion>(bytes, kPicturesNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writePicturesQuestion(const PicturesQuestion& q, QString* error)
{
    return qf::writeWith(q, kPicturesNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

} // namespace wk
