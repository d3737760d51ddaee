#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

// The word filter list ZOTE.ASC: one entry per line, code page 1252. Lines
// that are empty after trimming are skipped; every other line is an entry as
// read, blanks included, so an entry can demand blanks around a word.
struct WordFilter {
    QStringList entries;

    // The first entry contained in the text, ignoring case.
    std::optional<QString> findIn(const QString& text) const;
};

inline constexpr const char* kWordFilterFileName = "ZOTE.ASC";

WordFilter parseWordFilter(const QByteArray& bytes);
// A missing or unreadable list filters nothing.
WordFilter readWordFilter(const QString& windowsPath);
QByteArray writeWordFilter(const WordFilter& filter);

} // namespace wk
