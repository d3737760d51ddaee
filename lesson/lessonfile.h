#pragma once

#include "record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wk {

enum class LessonMode { Test = 0, Uebung = 1, Kurs = 2 };

// Fields 1.1 to 1.6, all the main menu needs to describe a lesson.
struct LessonHead {
    Value mode;
    Value tipsSwitch;
    QString name;
    QString heading;
    QString description;
    QString remark;

    // A mode that is none of 0, 1, 2 behaves like none of the three.
    std::optional<LessonMode> lessonMode() const;
    bool tipsAllowed() const { return tipsSwitch.toNumber() != 0; }
};

struct Lesson {
    LessonHead head;
    QString password;
    QString questionFolder; // resolved, ends with a backslash
    QString lexiconFile;
    double lessonLexiconDeduction = 0;
    Value lexiconDeductionSwitch;
    Value reserved33;
    int reserved34 = 0;
    int reserved35 = 0;
    QString gridPicture;
    QString fullPointsPicture;
    QString noPointsPicture;
    Value reserved44;
    QString reserved45;
    std::array<Value, 5> thresholds;
    std::array<QString, 6> judgementTexts;
    Value reserved71;
    Value answerOrderSwitch;
    std::array<int, 3> reserved73to75{};
    QString texturePicture;
    QString outsideCommand;
    QString outsideDescription;
    QString reserved84;
    QString reserved85;

    QStringList questions;   // at most kMaxQuestions
    QStringList skipped;     // names whose type code this version does not know
};

inline constexpr int kMaxQuestions = 24;

// The last character of a question file name is its type code; nullopt for
// every character that is not a question type of this version.
std::optional<int> questionTypeCode(const QString& fileName);

// The German name of a question type ("Mono Choice", "Lückentext"), empty
// for a code that is none.
QString questionTypeName(int code);

// The critical message for a skipped question line.
QString unknownQuestionMessage(const QString& name);

struct LessonResult {
    std::optional<Lesson> lesson;
    QString error; // why reading stopped, for the course tool and logs
};

// Parses the bytes of a lesson or error file. The question folder of an
// ordinary lesson is taken relative to programFolder; an error file's folder
// is used as stored.
LessonResult parseLesson(const QByteArray& bytes, const QString& programFolder, bool isErrorFile);
LessonResult readLesson(const QString& windowsPath, const QString& programFolder, bool isErrorFile);

std::optional<LessonHead> parseLessonHead(const QByteArray& bytes);
std::optional<LessonHead> readLessonHead(const QString& windowsPath);

// Writes a lesson in the writer's layout; the question folder as given.
QByteArray writeLesson(const Lesson& lesson);

} // namespace wk
