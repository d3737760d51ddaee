#pragma once

#include <QString>

namespace wk {

inline const QString kDefaultWorkingFolder = QStringLiteral("C:\\VEK-TMP\\");
inline const QString kSettingsComment = QStringLiteral("Pfad zur temporären Sicherung der Fehlerdatei");

// Settling the working folder at start-up. Paths are Windows-style texts;
// programFolder is the folder of the program without trailing backslash.

// Reads VEK.INI into the working folder; on any failure writes the default
// settings file (if the program folder allows it) and returns the default.
QString IniPfadHolen(const QString& programFolder);

// Makes sure the working folder exists and settles which folder is used.
QString InIPfadmachen(const QString& workingFolder, const QString& programFolder);

// Empties and deletes the notes file of the working folder; errors are ignored.
void notiz(const QString& workingFolder);

QString settingsFilePath(const QString& programFolder);

} // namespace wk
