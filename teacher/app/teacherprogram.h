#pragma once

// The teacher program around its window: the editor's try-out buttons open
// the pupil's own windows, and the page "Ergebnisse" shows the class results
// Winkora writes.

#include <QString>

namespace wk {
class Prompt;
}

namespace wk::teacher {

class TeacherWindow;

// Winkora's program folder as seen from the folder of this program: the
// same folder when installed, the program folder of the build tree when
// started from there.
QString winkoraFolder(const QString& programDirectory);

void connectTeacherProgram(TeacherWindow& window, Prompt& prompt, const QString& winkoraFolder);

} // namespace wk::teacher
