#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace wk {

// The small settings files a school edits by hand (ERGEBNIS.INI, KURS.INI):
// UTF-8 with an optional BOM, "Name=Wert" lines; blank lines and lines
// starting with ";", "#" or "[" are skipped, as is a line without "=".
// Names come back in lower case, both sides without surrounding blanks.
QList<std::pair<QString, QString>> settingLines(const QByteArray& content);

// A folder named in such a file, as a native path: "~/" counts from the home
// folder, a relative folder from baseFolder (a native path).
QString settingFolder(const QString& value, const QString& baseFolder);

} // namespace wk
