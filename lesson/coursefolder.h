#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// A school's own course lives in a folder the package does not own, so an
// upgrade never puts the demo course back over it. KURS.INI in the installed
// program folder names that folder ("Ordner=/var/lib/winkora/kurs"); the
// package keeps the file in /etc/winkora, where an upgrade leaves a school's
// edits alone.
inline const QString kCourseSettingFileName = QStringLiteral("KURS.INI");

// The folder the setting names (native path), empty when it names none.
QString parseCourseSetting(const QByteArray& content, const QString& installFolder);

// True when the folder holds at least one lesson file.
bool holdsCourse(const QString& folder);

// The folder whose course the program plays when nobody names one: the
// school's course when KURS.INI names a folder that holds one, else the
// course installed with the program.
QString courseFolder(const QString& installFolder);

} // namespace wk
