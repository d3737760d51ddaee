#pragma once

#include "tryoutresult.h"

class QWidget;

namespace wk {
class Prompt;
}

namespace wk::teacher {

// A question or a lesson of a course source, tried in the pupil's own
// windows: the source is built with the course tool's build into a
// temporary program folder, the working folder and every drive letter lie
// in that temporary folder too, so nothing is written into the teacher's
// course, the user's real working folder or the class results. The call
// returns when the windows have closed; F10 or Pause there ends the try-out,
// not the teacher's program. Call it from a window that is not modal: the
// pupil's end of the program hides every modal window, and a modal window
// of the teacher's would be hidden with the try. While the try runs, the
// drive letters of the process (WINKORA_DRIVES) point into its folder.

// sourceFolder: a course source folder (the course/kurs form). lessonIndex
// 0..5; questionIndex is the index in that lesson's "Fragen" list. The
// question opens as in a run of its lesson, without the lesson's password.
TryOutResult tryQuestion(const QString& sourceFolder, int lessonIndex, int questionIndex, Prompt& prompt,
                         QWidget* parent);

// The whole lesson in the pupil's menu and runner, from the password and
// the question grid to the result window; the try-out ends with it.
TryOutResult playLesson(const QString& sourceFolder, int lessonIndex, Prompt& prompt, QWidget* parent);

} // namespace wk::teacher
