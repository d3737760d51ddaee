/*
 * Settles the working folder at start-up. IniPfadHolen reads the first field of VEK.INI in the
 * program folder, or writes a default file when that fails. InIPfadmachen then creates the folder
 * and picks the one that is used, and notiz clears the notes file there. Paths are joined as
 * Windows-style texts and go through nativePath before any file call.
 */
#include "settings.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"
#include "record.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace wk {

namespace {

std::optional<QString> readWorkingFolder(const QString& programFolder)
{
    const auto bytes = readFile(nativePath(settingsFilePath(programFolder)), 64 * 1024);
    if (!bytes)
        return std::nullopt;
    RecordReader reader(*bytes);
    if (!reader.wholeLine() || reader.atEnd())
        return std::nullopt;
    const auto field = reader.next();
    // An empty path would make the root of the drive the working folder; a
    // file like that is damaged and treated as missing.
    if (!field || field->bytes.trimmed().isEmpty())
        return std::nullopt;
    QString folder = fromCp1252(field->bytes).trimmed();
    // Only a path without a trailing backslash is upper-cased: "d:\vek" gives "D:\VEK\", while
    // "d:\vek\" is kept as written.
    if (!folder.endsWith(u'\\'))
        folder = folder.toUpper() + u'\\';
    return folder;
}

} // namespace

QString settingsFilePath(const QString& programFolder)
{
    return programFolder + QStringLiteral("\\VEK.INI");
}

QString IniPfadHolen(const QString& programFolder)
{
    if (auto folder = readWorkingFolder(programFolder))
        return *folder;
    // The default file holds the comment line and then the default folder, each ending in CR LF,
    // encoded as Cp1252.
    const QByteArray content = toCp1252(kSettingsComment + QStringLiteral("\r\n") + kDefaultWorkingFolder
                                        + QStringLiteral("\r\n"));
    replaceFile(nativePath(settingsFilePath(programFolder)), content); // a read-only folder is fine
    return kDefaultWorkingFolder;
}

QString InIPfadmachen(const QString& workingFolder, const QString& programFolder)
{
    const QString folder = workingFolder.isEmpty() ? kDefaultWorkingFolder : workingFolder;
    QString native = nativePath(folder);
    // A trailing "/" is chopped, but a lone "/" stays.
    if (native.size() > 1 && native.endsWith(u'/'))
        native.chop(1);
    // Any mkdir failure returns the requested folder unchanged.
    if (!QDir().mkdir(native))
        return folder; // most often: it exists already
    if (folder == kDefaultWorkingFolder)
        return folder;
    return (programFolder + u'\\').toUpper();
}

void notiz(const QString& workingFolder)
{
    QFile file(nativePath(workingFolder + QStringLiteral("notiz.TMP")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
    QFile::remove(nativePath(workingFolder + QStringLiteral("NOTIZ.TMP")));
}

} // namespace wk
