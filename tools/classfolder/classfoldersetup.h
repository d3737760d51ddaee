#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace wk::course {

// Makes a folder a class folder for Winkora's results: a drop box in which
// the class's pupils may put files but not list or read anything, and the
// teachers may do everything.
//
//   owner root (or whoever runs it), group TEACHERS, mode 3770:
//     set-group-ID: every file a pupil puts there belongs to the teachers' group;
//     sticky: no one but a file's owner removes or replaces it.
//   ACL: group CLASS -wx (put files in, enter; no listing), others nothing.
//
// Winkora creates each pupil's files with mode 0660 there: the pupil and the
// teachers read them, no classmate does.
struct ClassFolderSetup {
    bool ok = false;
    QStringList lines; // German, for the admin: what was done, or why not
};
ClassFolderSetup setUpClassFolder(const QString& folder, const QString& classGroup, const QString& teacherGroup);

// winkora-kurs klassenordner ORDNER --klasse GRUPPE --lehrkraefte GRUPPE
int runClassFolderSetup(const QStringList& arguments, QTextStream& out, QTextStream& err);
QString classFolderHelpText();

} // namespace wk::course
