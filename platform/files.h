#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace wk {

// All helpers take native paths (see nativePath()).

// Replaces the file as a whole: the new content is written to a temporary
// file and renamed over the old one, so a program killed mid-write leaves
// either the old or the new file, never half of one.
bool replaceFile(const QString& path, const QByteArray& content);

// Appends and closes at once, so nothing is lost if the program ends later.
bool appendToFile(const QString& path, const QByteArray& content);

// Reads a whole file; nullopt when it cannot be opened or is larger than
// maxBytes (course files are small; this keeps damaged media from eating memory).
std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes = 16 * 1024 * 1024);

// Splits text at CR LF, CR or LF; a line end at the very end opens no
// further line. Shared by the line-based course files.
QList<QByteArray> splitLines(const QByteArray& bytes);

} // namespace wk
