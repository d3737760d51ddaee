#pragma once

#include <QString>

namespace wk {

// The program keeps its paths as Windows-style texts ("C:\VEK-TMP\",
// program folder + "\" + lesson folder), because their upper-casing, trailing
// backslashes and comparisons are part of its behaviour. nativePath() is the
// one place where such a text becomes a path of the running system:
//  - backslashes become separators;
//  - a drive prefix "X:" maps to the folder driveRoot()/drive_x (drive C is
//    created on first use, like a system drive that is always there);
//  - every component that does not exist under its exact name is matched
//    without regard to case, since course files written on Windows differ in
//    case from the names their lessons use.
// On Windows the text is used as it is.
QString nativePath(const QString& windowsPath);

// Course files name pictures, question files and question folders as path
// texts; none of them may reach outside the folder it is read in (a course
// handed round between schools must not show or copy a pupil's or the
// system's files). These three functions are the one rule for that:
//
// Whether path lies inside folder or is folder itself, both as path texts the
// program keeps (Windows-style or native; mapped by nativePath(), so names
// match without regard to case as they do when the file is opened). ".." and
// the symbolic links of what exists are resolved as the system resolves them
// when it opens the file; a link that leads nowhere or into a loop is taken
// as leaving.
bool liesWithin(const QString& folder, const QString& path);

// Whether a path text from a course file ("BILD.BMP", "LEKTION1\",
// "..\Bilder\X.BMP"), taken in folder, stays inside it. An absolute text
// ("\X", "/X", "\\server\x") or one with a drive ("C:X", any ':') leaves.
bool staysInFolder(const QString& folder, const QString& text);

// The text joined to folder when it stays in the
// folder; empty otherwise, so a name that leads out takes the caller's path
// for a file that cannot be opened.
QString pathInFolder(const QString& folder, const QString& text);

// Folder holding drive_c, drive_d, ...: $WINKORA_DRIVES if set, otherwise
// "winkora" in the user's data folder.
QString driveRoot();

} // namespace wk
