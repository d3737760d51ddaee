#pragma once

#include "resultsfile.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace wk::teacher {

// The class results a teacher looks at, computed from the two results files
// of a folder: plain QtCore, so every figure is tested without a display.

// A lesson of the course as the results name it, with the thresholds its
// judgement texts use.
struct CourseLesson {
    int index = -1; // 0..5, the lesson file's number
    QString name;   // the lesson's name, else its heading: what result lines carry
    std::array<double, 5> thresholds{};
};

// The lessons of the course in a program folder (LEKTION0.VEK to
// LEKTION5.VEK); lessons that cannot be read are left out.
QList<CourseLesson> readCourseLessons(const QString& programFolder);
const CourseLesson* findLesson(const QList<CourseLesson>& course, const QString& name);

// 0 (at or above the first threshold) to 5 (below the last): the band whose
// judgement text the lesson's end shows for this percentage.
int judgementBand(double percentage, const std::array<double, 5>& thresholds);
// A background colour per band, "#rrggbb", from green to red.
QString bandColour(int band);

// Everything read from a results folder, and what was wrong with it.
struct ResultsFolder {
    QString folder;
    QList<ResultLine> results;
    QList<AnswerLine> answers;
    QStringList problems; // German, one sentence each, for the teacher
    bool writable = false;
    QByteArray signature; // changes with the folder's results files
};
// Every results file of the folder: each pupil account's own files and the
// shared files older versions wrote (see classfolder.h).
ResultsFolder readResultsFolder(const QString& folder);

// Everyone with a line in either kind of file, as pupilKey names them
// (a pupil with only a repetition, or answers whose lesson line is
// missing, can be chosen too), alphabetically.
QStringList allPupils(const QList<ResultLine>& results, const QList<AnswerLine>& answers);
// A pupil (pupilKey) whose account handed lessons in under another name
// before, mapped to that first name: someone may have typed a classmate's
// name, or the child changed how it writes its name. An account with more
// than two names is a login the class shares, and marks none.
QHash<QString, QString> earlierNames(const QList<ResultLine>& results);

// Which lines count: finished within [from, to] (a null date is open) and,
// when lesson is not empty, of that lesson only.
struct ResultsFilter {
    QDate from;
    QDate to;
    QString lesson;

    bool accepts(const QDateTime& finished, const QString& lessonName) const;
};

// Pupils × lessons. Only runs of a whole lesson count: a repetition of the
// error file asks only what went wrong before, so its percentage would
// mislead next to the others.
struct ClassCell {
    int runs = 0; // 0: the pupil has not finished the lesson
    double last = 0;
    double best = 0;
    QDateTime lastFinished;
};
struct ClassTable {
    QStringList pupils;  // alphabetical
    QStringList lessons; // the course's order, then any others alphabetically
    QList<QList<ClassCell>> cells; // [pupil][lesson]
};
ClassTable classTable(const QList<ResultLine>& results, const ResultsFilter& filter,
                      const QList<CourseLesson>& course = {});

// One question of a lesson over all tries (repetitions included: each is a
// try at that question). Questions are told apart by their file.
struct QuestionStats {
    QString file;
    int number = 0; // its place in the lesson, from the last whole run
    QString heading;
    QString type;
    int tries = 0;
    int full = 0;   // tries with full points
    int gaveUp = 0;
    double earnedSum = 0;
    double possible = 0; // of the last try

    double fullShare() const { return tries ? double(full) / tries : 0; }
    double meanPoints() const { return tries ? earnedSum / tries : 0; }
};
// Hardest first: the lowest share of full points, then the lowest mean
// points relative to the possible ones, then the most given up.
QList<QuestionStats> questionStatistics(const QList<AnswerLine>& answers, const QString& lesson,
                                        const ResultsFilter& filter);

// A pupil's percentages per lesson in the order they were finished.
struct HistoryPoint {
    QDateTime finished;
    double percentage = 0;
};
struct LessonHistory {
    QString lesson;
    QList<HistoryPoint> points;
};
QList<LessonHistory> pupilHistory(const QList<ResultLine>& results, const QString& pupil,
                                  const ResultsFilter& filter, const QList<CourseLesson>& course = {});

// "81,7 %"
QString percentText(double percentage);
// A cell as the table and its exports show it: "75,0 % / 90,0 %".
QString cellText(const ClassCell& cell);

// The table for the class folder: CSV (UTF-8 with BOM, semicolons, the
// formula guard) and the HTML the PDF page is laid out from.
QByteArray classTableCsv(const ClassTable& table);
QString classTableHtml(const ClassTable& table, const QList<CourseLesson>& course, const QString& folder,
                       const ResultsFilter& filter);

// The result sheets of a pupil (pupilKey), newest first: the sheets their
// lines name, and for lines of older versions the sheet named after the
// pupil and the moment the lesson ended. Deleting lines takes the sheets
// they name (classfolder.h); sheetsBefore finds the rest of a year's
// sheets by the date in their names.
struct ResultSheet {
    QString path;
    QString lesson;
    QDateTime finished;
};
QList<ResultSheet> pupilSheets(const ResultsFolder& data, const QString& key);
QStringList sheetsBefore(const QString& folder, const QDate& before);
// Removes the files; how many went.
int removeFiles(const QStringList& paths);

// What the view tells the teacher after deleting.
QString deletedText(const DeleteOutcome& outcome, int sheets);

} // namespace wk::teacher
