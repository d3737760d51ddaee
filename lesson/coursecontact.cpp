#include "coursecontact.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"

#include <QStringList>

namespace wk {

CourseContact readCourseContact(const QString& programFolder)
{
    CourseContact contact;
    const auto bytes = readFile(nativePath(programFolder + QStringLiteral("\\KONTAKT.TXT")), 4096);
    if (!bytes)
        return contact;
    const QStringList lines = fromCp1252(*bytes).split(QStringLiteral("\n"));
    if (!lines.isEmpty())
        contact.mailAddress = lines[0].trimmed();
    if (lines.size() > 1)
        contact.webLine = lines[1].trimmed();
    if (lines.size() > 2)
        contact.webAddress = lines[2].trimmed();
    // Only a web page is opened, never a local file or another program.
    const QString lower = contact.webAddress.toLower();
    if (!(lower.startsWith(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://")))
        || contact.webAddress.contains(u' '))
        contact.webAddress.clear();
    // Only a plain address becomes a mail link.
    if (contact.mailAddress.contains(u'?') || contact.mailAddress.contains(u'&') || !contact.mailAddress.contains(u'@'))
        contact.mailAddress.clear();
    return contact;
}

} // namespace wk
