/*
 * Reads hand-edited "Name=Wert" settings text into name/value pairs, in the order they appear.
 * Turns a folder value from such text into a native path, counting "~" from the home folder and a
 * relative name from a given base.
 */
#include "settingfile.h"

#include "files.h"
#include "paths.h"

#include <QDir>

namespace wk {

namespace {

bool isAbsoluteFolder(const QString& folder)
{
    // "C:" counts as absolute, but a lone "C" does not.
    return folder.startsWith(u'/') || folder.startsWith(u'\\')
        || (folder.size() >= 2 && folder[1] == u':' && folder[0].isLetter());
}

} // namespace

QList<std::pair<QString, QString>> settingLines(const QByteArray& content)
{
    static const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    QByteArray bytes = content;
    if (bytes.startsWith(bom))
        bytes.remove(0, bom.size());
    QList<std::pair<QString, QString>> lines;
    for (const QByteArray& raw : splitLines(bytes)) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'['))
            continue;
        // The split is at the first "=", so "a=b=c" gives "a" and "b=c". Duplicate names are all
        // kept, in order.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        lines.append({line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed()});
    }
    return lines;
}

QString settingFolder(const QString& value, const QString& baseFolder)
{
    if (value == u'~' || value.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + value.mid(1);
    if (isAbsoluteFolder(value))
        return nativePath(value);
    // For example, "daten" with base "C:\VEK" becomes "C:\VEK\daten" before nativePath.
    return nativePath(baseFolder + u'\\' + value);
}

} // namespace wk
