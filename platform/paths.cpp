#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <optional>

#ifndef Q_OS_WIN
#include <QHash>
#include <QMutex>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#endif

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

// The names in a folder by their case-folded form (of names differing only
// in case the first in sort order), kept while the folder stays unchanged.
struct Listing {
    timespec modified{};
    QHash<QString, QString> byFolded;
};

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A folder's entry whose name equals name but for case; empty if none.
//
// A picture without a drawing beside it is looked up in every window that
// shows it, so folders are read once and kept while their modification time
// stays. A folder changed only just now is read each time: a change made in
// the same tick of the file system's clock would leave that time as it is.
QString entryIgnoringCase(const QString& folder, const QString& name)
{
    const QByteArray encoded = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    const QString folded = name.toCaseFolded();

    static QMutex lock;
    static QHash<QString, Listing> kept;
    QMutexLocker locked(&lock);
    if (const auto it = kept.constFind(folder); it != kept.cend() && sameTime(it->modified, info.st_mtim))
        return it->byFolded.value(folded);

    Listing listing{info.st_mtim, {}};
    DIR* entries = ::opendir(encoded.constData());
    if (!entries)
        return {};
    while (const dirent* item = ::readdir(entries)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        const QString entry = QFile::decodeName(item->d_name);
        QString& first = listing.byFolded[entry.toCaseFolded()];
        if (first.isEmpty() || entry < first)
            first = entry;
    }
    ::closedir(entries);
    const QString found = listing.byFolded.value(folded);

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 ageMs = (qint64(now.tv_sec) - info.st_mtim.tv_sec) * 1000 + (now.tv_nsec - info.st_mtim.tv_nsec) / 1000000;
    if (ageMs < 50) {
        kept.remove(folder);
    } else {
        if (kept.size() >= 256)
            kept.clear();
        kept.insert(folder, std::move(listing));
    }
    return found;
}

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
    if (const QString found = entryIgnoringCase(folder, component); !found.isEmpty())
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
    // Most names are written as they lie on disk: one look settles those,
    // and a second one those whose folder is (a file not there, a name in
    // other case).
    const bool plain = !components.isEmpty() && !components.contains(QStringLiteral("."))
        && !components.contains(QStringLiteral(".."));
    const QString separator = base.endsWith(u'/') ? QString() : QStringLiteral("/");
    const QString written = base + separator + components.join(u'/');
    const QString folder =
        components.size() > 1 ? written.left(written.size() - components.last().size() - 1) : QString();
    QString result = base;
    QStringList rest = components;
    bool exists = true;
    if (plain && QFileInfo::exists(written)) {
        result = written;
        rest.clear();
    } else if (plain && !folder.isEmpty() && QFileInfo(folder).isDir()) {
        result = folder;
        rest = {components.last()};
    } else {
        exists = QFileInfo::exists(base);
    }
    for (const QString& component : rest) {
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

namespace {

// The path with every link followed; empty when it does not exist or a link
// cannot be followed. (QFileInfo gives a looping link back as it is.)
QString canonical(const QString& path)
{
#ifdef Q_OS_WIN
    return QFileInfo(path).canonicalFilePath();
#else
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
#endif
}

// The path as the system reaches it: everything that exists with its links
// followed, the rest as written with its ".." taken off; nullopt for a link
// that cannot be followed (dangling or a loop).
std::optional<QString> reachedPath(const QString& nativeText)
{
    QString path = QDir::fromNativeSeparators(nativeText);
    if (QDir::isRelativePath(path))
        path = QDir::currentPath() + u'/' + path;
    if (const QString whole = canonical(path); !whole.isEmpty())
        return whole;

    // The root as written ("/", "C:/", "//server/share/"), the rest walked
    // one name at a time.
    qsizetype rootLength = path.startsWith(QStringLiteral("//")) ? path.indexOf(u'/', path.indexOf(u'/', 2) + 1) + 1
                           : path.size() >= 3 && path[1] == u':' ? 3
                                                                 : 1;
    if (rootLength <= 0)
        rootLength = path.size();
    QString reached = path.left(rootLength);
    const auto join = [](const QString& folder, const QString& name) {
        return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    };
    QStringList missing; // names below `reached` that do not exist
    for (const QString& name : path.mid(rootLength).split(u'/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        if (name == u"..") {
            if (!missing.isEmpty())
                missing.removeLast();
            else if (const QString up = QFileInfo(reached).path(); up.size() < reached.size())
                reached = up; // `reached` has its links resolved, so its parent is the real one
            continue;
        }
        if (!missing.isEmpty()) {
            missing.append(name);
            continue;
        }
        const QString next = join(reached, name);
        if (const QString real = canonical(next); !real.isEmpty())
            reached = real;
        else if (QFileInfo(next).isSymLink())
            return std::nullopt;
        else
            missing.append(name);
    }
    for (const QString& name : missing)
        reached = join(reached, name);
    return reached;
}

bool isAbsoluteText(const QString& text)
{
    return text.startsWith(u'\\') || text.startsWith(u'/') || text.contains(u':');
}

} // namespace

bool liesWithin(const QString& folder, const QString& path)
{
    const auto inside = reachedPath(nativePath(folder));
    const auto reached = reachedPath(nativePath(path));
    if (!inside || !reached)
        return false;
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (reached->compare(*inside, cs) == 0)
        return true;
    const QString prefix = inside->endsWith(u'/') ? *inside : *inside + u'/';
    return reached->startsWith(prefix, cs);
}

namespace {

QString joined(const QString& folder, const QString& text)
{
    return folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder + text : folder + u'\\' + text;
}

} // namespace

bool staysInFolder(const QString& folder, const QString& text)
{
    return !isAbsoluteText(text) && liesWithin(folder, joined(folder, text));
}

QString pathInFolder(const QString& folder, const QString& text)
{
    const QString path = joined(folder, text);
    return !isAbsoluteText(text) && liesWithin(folder, path) ? path : QString();
}

} // namespace wk
