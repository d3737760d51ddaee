#include "infofile.h"

namespace wk {

qf::ReadResult<InfoPage> readInfoPage(const QByteArray& bytes)
{
    return qf::readWith<InfoPage>(bytes, kInfoNumbering, [](auto& q, auto& v) { visitFields(q, v); });
}

QByteArray writeInfoPage(const InfoPage& q, QString* error)
{
    return qf::writeWith(q, kInfoNumbering, [](auto& q, auto& v) { visitFields(q, v); }, error);
}

int InfoPage::shownPages() const
{
    // More than five pages cannot be stored; the window shows the five.
    const double n = pageCount.toNumber();
    return n < 2 ? 1 : n > 5 ? 5 : static_cast<int>(n);
}

} // namespace wk
