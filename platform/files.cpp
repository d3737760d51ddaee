/*
 * Wraps Qt file access for whole-file replacement, appending, size-limited reading and splitting
 * text into lines. Each function opens and closes its own file and reports failure through its
 * return value.
 */
#include "files.h"

#include <QFile>
#include <QSaveFile>

namespace wk {

bool replaceFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        // Discards the temporary file so the original on disk stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool appendToFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(content) == content.size();
    // The flush runs even after a short write, and both results must hold for success.
    const bool flushed = file.flush();
    file.close();
    return written && flushed;
}

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file already over the limit is refused before any byte is read.
    if (file.size() > maxBytes)
        return std::nullopt;
    // Asking for the largest size allowed would allocate all of it at once:
    // ask for what the file holds, and read on only if it has grown since.
    QByteArray content = file.read(file.size() + 1);
    while (content.size() <= maxBytes) {
        // Each step reads at most 64 KiB and never more than one byte past maxBytes, enough to see
        // the limit was crossed; e.g. maxBytes 100 with 90 bytes read asks for 11.
        const QByteArray more = file.read(qMin<qint64>(64 * 1024, maxBytes + 1 - content.size()));
        if (more.isEmpty())
            break;
        content += more;
    }
    // Also catches a file that grew past the limit after its size was checked.
    if (content.size() > maxBytes)
        return std::nullopt;
    return content;
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.append(bytes.mid(start, i - start));
        // CR LF counts as one line end while a lone CR or LF ends a line alone; e.g. "a\r\r\nb"
        // gives "a", "", "b".
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // A last piece without a line end still becomes a line; empty input gives an empty list.
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

} // namespace wk
