#include "zotefile.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"

namespace wk {

std::optional<QString> WordFilter::findIn(const QString& text) const
{
    for (const QString& entry : entries) {
        if (text.contains(entry, Qt::CaseInsensitive))
            return entry;
    }
    return std::nullopt;
}

WordFilter parseWordFilter(const QByteArray& bytes)
{
    WordFilter filter;
    for (const QByteArray& line : splitLines(bytes)) {
        // Blank also counts a line of no-break spaces: as an entry it would
        // flag every answer that holds one.
        QString entry = fromCp1252(line);
        if (!entry.trimmed().isEmpty())
            filter.entries.append(std::move(entry));
    }
    return filter;
}

WordFilter readWordFilter(const QString& windowsPath)
{
    const auto bytes = readFile(nativePath(windowsPath), 1024 * 1024);
    return bytes ? parseWordFilter(*bytes) : WordFilter{};
}

QByteArray writeWordFilter(const WordFilter& filter)
{
    QByteArray bytes;
    for (const QString& entry : filter.entries)
        bytes += toCp1252(entry) + "\r\n";
    return bytes;
}

} // namespace wk
