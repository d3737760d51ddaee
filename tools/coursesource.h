#pragma once

// A course source folder (LEKTION0.json … LEKTION5.json with their question
// folders and pictures) held in memory for editing: each object keeps its
// fields in the order of its file, so a lesson opened and saved unchanged
// is written back byte for byte, and an edit changes exactly its field.

#include "coursechecks.h"
#include "questiontypes.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <array>
#include <optional>

namespace wk::course {

// A JSON object that remembers the order of its keys.
struct OrderedObject {
    QJsonObject values;
    QStringList order;

    QJsonValue value(const QString& key) const { return values.value(key); }
    bool contains(const QString& key) const { return values.contains(key); }
    // A new key goes after the nearest key before it in `canonical` that is
    // present (at the front when none is).
    void set(const QString& key, const QJsonValue& v, const QStringList& canonical);
    void remove(const QString& key);
    bool operator==(const OrderedObject& other) const = default;
};

struct SourceQuestion {
    OrderedObject fields; // "Datei" and the fields not at their default
    bool nameOnly = false; // a bare file name: built as it is from the question folder
    QString file() const { return fields.value(QStringLiteral("Datei")).toString(); }
    bool operator==(const SourceQuestion& other) const = default;
};

struct SourceLesson {
    int index = 0;
    bool present = false; // the file exists (else the lesson is new)
    QString error;        // the file is damaged: German, naming file and line or field
    OrderedObject head;   // every field but "Fragen", whose place the order keeps
    QList<SourceQuestion> questions;

    QString fileName() const { return QStringLiteral("LEKTION%1.json").arg(index); }
    bool editable() const { return error.isEmpty(); }
    bool operator==(const SourceLesson& other) const = default;
};

struct CourseSource {
    QString folder;
    std::array<SourceLesson, 6> lessons;
};

SourceLesson parseSourceLesson(int index, const QByteArray& bytes);
QByteArray sourceLessonText(const SourceLesson& lesson);
// A lesson that does not exist yet: its question folder named after it.
SourceLesson newSourceLesson(int index);
CourseSource loadCourseSource(const QString& folder);

// Writes one lesson file through QSaveFile (the old file stays whole if
// writing fails or is cut short). Unchanged bytes are not written again.
// Returns the German error, empty when all went well.
QString saveSourceLesson(const QString& folder, const SourceLesson& lesson);

// The lesson's fields as the lesson file knows them; nullopt with error
// when a field has the wrong kind.
std::optional<Lesson> lessonOf(const SourceLesson& lesson, QString* error = nullptr);

// The native question folder of a lesson inside the source folder; empty
// when the lesson's "Fragenordner" leads out of it (see staysInFolder()),
// so that nothing is read, created or deleted there.
QString questionFolderPath(const QString& folder, const SourceLesson& lesson);
// Whether the source holds a picture under that name (as it is, or as a
// drawing NAME.svg), matched without regard to case.
bool sourcePictureExists(const QString& questionFolder, const QString& name);

// Every problem of one lesson, as `check` reports it once the course is
// built, each at its field: the lesson's own and each question's.
struct LessonFindings {
    QList<Finding> lesson;
    QList<QList<Finding>> questions; // one list per question, in order
    bool any() const;
};
LessonFindings checkSourceLesson(const QString& folder, const SourceLesson& lesson);
// Every text a pupil may read in the lessons (lesson fields and the questions'
// texts), for the password check across the course.
QList<CourseText> sourceTexts(const CourseSource& course);
// The password trap of one lesson against those texts; nullopt for none.
std::optional<Finding> passwordTrap(const SourceLesson& lesson, const QList<CourseText>& texts);

} // namespace wk::course
