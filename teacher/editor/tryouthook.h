#pragma once

// How the editor hands the course as it is now to the try-out: a course
// source folder written just for this try, the lesson and the question.

#include "tryoutresult.h"

#include <QString>

#include <functional>

class QWidget;

namespace wk::teacher {

// sourceFolder: a course source folder (the course/kurs form) that holds the
// course as the editor has it now, unsaved edits included (the editor writes
// it into a temporary folder first). lessonIndex 0..5, questionIndex is the
// index in that lesson's "Fragen" list. message: German, shown to the teacher
// (the error when !ok, else a line such as "Erreicht: 3 von 4 P").
using TryQuestionHook =
    std::function<TryOutResult(const QString& sourceFolder, int lessonIndex, int questionIndex, QWidget* parent)>;
using PlayLessonHook = std::function<TryOutResult(const QString& sourceFolder, int lessonIndex, QWidget* parent)>;

} // namespace wk::teacher
