#pragma once

#include "judgement.h"
#include "programstate.h"
#include "resultsfile.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QIODevice;

namespace wk {

class Prompt;

// What a teacher keeps of a finished lesson: the result sheet (PDF) and the
// pupil's line in the class results file.
struct FinishedLesson {
    QString pupil;
    QDateTime finished;
    QString lessonName;
    QString lessonHeading;
    QString mode; // "Kurs", "Übung", "Test" or empty
    bool repetition = false; // the pupil worked through the error file
    QList<AnsweredQuestion> answers;
    double earned = 0;
    double possible = 0;
    double percentage = 0;
    QString judgementText;
    QString gridPicture; // native path; empty: the program's logo

    int gaveUpCount() const;
};

FinishedLesson finishedLesson(const ProgramState& state, const LessonEnd& end, const QString& gridPicture,
                              const QDateTime& finished);
ResultLine resultLineOf(const FinishedLesson& lesson);
// One line per answered or given-up question, for the answers file.
QList<AnswerLine> answerLinesOf(const FinishedLesson& lesson);
QString modeName(std::optional<LessonMode> mode);

// The sheet as rich text; the picture is referenced as "bild:kopf".
QString resultSheetHtml(const FinishedLesson& lesson);
// Lays the sheet out on A4 pages and writes it as PDF.
bool writeResultSheet(const FinishedLesson& lesson, QIODevice& device);

// The PDF writer of the sheet for any rich text: A4 with the sheet's
// margins and font, pages broken where the text needs; images maps the
// "bild:" names the text uses to their pictures.
struct PdfPage {
    QString title;
    bool landscape = false;
    QList<std::pair<QUrl, QImage>> images;
};
bool writeHtmlPdf(const QString& html, const PdfPage& page, QIODevice& device);

namespace resulttext {
QString notSaved(const QString& folder);
QString handedInLater();
QString offerSheet();
QString offerTitle();
QString cannotOpen(const QString& sheet);
} // namespace resulttext

// At the end of a lesson, when the settings ask for it: hands the sheet and
// the lines in to the class folder (see classfolder.h), or keeps them in
// the outbox until the folder can take them; the pupil is told in one
// message when it waits, or when it cannot be kept at all.
void keepLessonResult(ProgramState& state, Prompt& prompt, const LessonEnd& end, const QString& gridPicture,
                      const QDateTime& finished);

using DocumentOpener = std::function<bool(const QUrl&)>;
// From "Ergebnis": offers the last sheet of this pupil, if there is one, and
// opens it with the system's viewer.
void offerResultSheet(const ProgramState& state, Prompt& prompt, const DocumentOpener& open);

} // namespace wk
