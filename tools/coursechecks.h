#pragma once

// Content traps: things a course can get wrong that no file reader notices
// and a teacher only finds while watching pupils. Each check looks at one
// question (or the course's texts) and names the field to mend. Plain
// QtCore, so the course tool and a course editor share them.
#include "gaptextfile.h"
#include "longmatchfile.h"
#include "matchingfile.h"
#include "openfile.h"

#include <QList>
#include <array>
#include <QString>

namespace wk::course {

struct Trap {
    QString field;
    QString text;
};
using Traps = QList<Trap>;

// What the lesson tells about its questions.
struct LessonContext {
    bool test = false;  // Test mode: no colour help, no feedback
    bool tips = true;   // the lesson's tips switch
};

Traps contentTraps(const OpenQuestion& q, const LessonContext& lesson);
Traps contentTraps(const MatchingQuestion& q, const LessonContext& lesson);
Traps contentTraps(const GapTextQuestion& q, const LessonContext& lesson);
Traps contentTraps(const LongMatchQuestion& q, const LessonContext& lesson);
// An information page, by the extra texts of the pages it shows.
Traps extraTextTraps(const QStringList& pageExtraTexts);
// The other types have no content trap of their own.
template <class Q>
Traps contentTraps(const Q&, const LessonContext&)
{
    return {};
}

// The answers a pupil must find himself (the right answers of an open
// question, the accepted answers of both matching types); the other types
// show their answers anyway.
QStringList answersToFind(const OpenQuestion& q);
QStringList answersToFind(const MatchingQuestion& q);
QStringList answersToFind(const LongMatchQuestion& q);
template <class Q>
QStringList answersToFind(const Q&)
{
    return {};
}

// A picture the pupil sees before answering (the preview, or an extra
// picture shown first) whose texts (its caption, the words drawn in it)
// name an answer. `field` names the caption or the picture.
Traps pictureTextTraps(const QString& field, const QString& text, const QStringList& answers);

// A lesson without points: its end shows no points and writes no error
// file, so a judgement text that speaks of them promises what never comes.
Traps pointlessLessonTraps(const std::array<QString, 6>& judgementTexts);

// One text of the course as the pupil may read it.
struct CourseText {
    QString file;
    QString field;
    QString text;
};

// Where a lesson's password can be read in the course (ignoring case): a
// pupil who meets it there guesses the password. At most `limit` places.
QList<CourseText> passwordPlaces(const QString& password, const QList<CourseText>& texts, int limit = 5);
QString passwordTrapText(const QString& password, const QList<CourseText>& places);

} // namespace wk::course
