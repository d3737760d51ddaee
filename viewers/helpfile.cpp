/*
 * Reads and writes the two help files: the scrambled one-line help text and the plain keyword
 * list, both in code page 1252. The read functions load at most 4 MiB from the native path and
 * hand the bytes to the parse functions, whose formats the write functions produce.
 */
#include "helpfile.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"
#include "scramble.h"

namespace wk {

namespace {
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;
}

HelpTextResult parseHelpText(const QByteArray& bytes)
{
    qsizetype end = 0;
    // Only bytes before the first CR or LF count; input without a line break is taken whole.
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    const auto plain = scramble::unscramble(QByteArrayView(bytes).first(end));
    // A failed unscramble gives no text and an error, never an empty text.
    if (!plain)
        return {std::nullopt, QStringLiteral("Zeile 1: Text lässt sich nicht entschlüsseln")};
    return {fromCp1252(*plain), {}};
}

HelpTextResult readHelpText(const QString& windowsPath)
{
    const auto bytes = readFile(nativePath(windowsPath), kMaxHelpBytes);
    if (!bytes)
        return {std::nullopt, QStringLiteral("Datei lässt sich nicht lesen: ") + windowsPath};
    return parseHelpText(*bytes);
}

QByteArray writeHelpText(const QString& text)
{
    // The CR LF closes the single stored line.
    return scramble::scramble(toCp1252(text)) + "\r\n";
}

QStringList parseKeywords(const QByteArray& bytes)
{
    QStringList keywords;
    for (const QByteArray& line : splitLines(bytes))
        keywords.append(fromCp1252(line));
    return keywords;
}

std::optional<QStringList> readKeywords(const QString& windowsPath)
{
    const auto bytes = readFile(nativePath(windowsPath), kMaxHelpBytes);
    if (!bytes)
        return std::nullopt;
    return parseKeywords(*bytes);
}

QByteArray writeKeywords(const QStringList& keywords)
{
    QByteArray bytes;
    for (const QString& k : keywords)
        bytes += toCp1252(k) + "\r\n";
    return bytes;
}

} // namespace wk
