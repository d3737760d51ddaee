#include "paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace wk {

QString driveRoot()
{
    const QString fromEnv = qEnvironmentVariable("WINKORA_DRIVES");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/winkora");
}

#ifdef Q_OS_WIN

QString nativePath(const QString& windowsPath)
{
    return windowsPath;
}

#else

namespace {

// Appends one component to an existing folder, preferring the exact name and
// falling back to a case-insensitive match among the folder's entries.
QString matchComponent(const QString& folder, const QString& component, bool& exists)
{
    const auto inFolder = [&folder](const QString& name) {
        return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    };
    const QString exact = inFolder(component);
    if (QFileInfo::exists(exact))
        return exact;
    // Walked unsorted: a sorted listing of a large folder for every name
    // looked up was a noticeable cost. Of names differing only in case the
    // first in sort order wins, whatever order the folder lists them in.
    QString found;
    QDirIterator entries(folder.isEmpty() ? QStringLiteral(".") : folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString entry = entries.fileName();
        if (entry.compare(component, Qt::CaseInsensitive) == 0 && (found.isEmpty() || entry < found))
            found = entry;
    }
    if (!found.isEmpty())
        return inFolder(found);
    exists = false;
    return exact;
}

} // namespace

QString nativePath(const QString& windowsPath)
{
    QString path = windowsPath;
    path.replace(u'\\', u'/');

    QString base;
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128) {
        const QChar letter = path[0].toLower();
        base = driveRoot() + QStringLiteral("/drive_") + letter;
        if (letter == u'c')
            QDir().mkpath(base);
        path = path.mid(2);
    } else if (path.startsWith(u'/')) {
        base = QStringLiteral("/");
    } else {
        base = QStringLiteral(".");
    }

    const bool trailingSeparator = path.endsWith(u'/');
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    QString result = base;
    bool exists = QFileInfo::exists(base);
    for (const QString& component : components) {
        if (component == u"." ) {
            continue;
        }
        if (!exists || component == u"..") {
            result += (result.endsWith(u'/') ? QString() : QStringLiteral("/")) + component;
            if (exists)
                exists = QFileInfo::exists(result);
            continue;
        }
        result = matchComponent(result, component, exists);
    }
    if (result.startsWith(QStringLiteral("./")) && base == u".")
        result = result.mid(2);
    if (trailingSeparator && !result.endsWith(u'/'))
        result += u'/';
    return result;
}

#endif

} // namespace wk
