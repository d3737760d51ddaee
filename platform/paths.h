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

// Folder holding drive_c, drive_d, ...: $WINKORA_DRIVES if set, otherwise
// "winkora" in the user's data folder.
QString driveRoot();

} // namespace wk
