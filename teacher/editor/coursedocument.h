#pragma once

// The course a teacher edits: the source in memory, every edit an undoable
// step, the live check of each lesson, saving and the snapshot that building
// and trying out use. No widgets: the editor's windows only show it.

#include "coursesource.h"

#include <QObject>
#include <QUndoStack>

#include <array>

namespace wk::teacher {

class CourseDocument : public QObject {
    Q_OBJECT
public:
    explicit CourseDocument(QObject* parent = nullptr);

    // Loads a course source folder; damaged lessons keep their message and
    // stay untouched. False when the folder does not exist.
    bool open(const QString& folder);
    // Makes a new, empty course in an empty (or new) folder.
    bool create(const QString& folder, QString* error = nullptr);
    bool isOpen() const { return !m_course.folder.isEmpty(); }
    QString folder() const { return m_course.folder; }

    const course::SourceLesson& lesson(int index) const { return m_course.lessons.at(index); }
    const course::LessonFindings& findings(int index) const { return m_findings.at(index); }

    // Edits; each is one undo step. A value equal to the field's default
    // removes the field, as the readable form leaves defaults out.
    void setLessonField(int lesson, const QString& field, const QJsonValue& value);
    void setQuestionField(int lesson, int question, const QString& field, const QJsonValue& value);
    // Several fields as one step; the first names the step.
    void setQuestionFields(int lesson, int question, const QList<std::pair<QString, QJsonValue>>& fields);
    // Returns the new question's index, -1 when the lesson is full.
    int addQuestion(int lesson, int typeCode);
    int duplicateQuestion(int lesson, int question);
    void removeQuestion(int lesson, int question);
    void moveQuestion(int lesson, int from, int to);

    QUndoStack* undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // Writes every changed lesson; returns the German errors.
    QStringList save();
    // The course as it is now, unsaved edits included, written into a new
    // source folder (pictures and texts copied). Returns an error or "".
    QString writeSnapshot(const QString& targetFolder) const;

    // Copies a picture file into the lesson's question folder under a safe
    // name and returns the name a field stores; "" with error on failure.
    QString addPicture(int lesson, const QString& file, QString* error = nullptr);
    // Pictures in the question folders that no field of the course names;
    // only ever files inside the course folder.
    QStringList unusedPictures() const;
    // Why saving (or adding a picture) is refused for a lesson whose
    // question folder leads out of the course.
    static QString folderOutsideMessage(const course::SourceLesson& lesson);

    // Replaces a lesson as a whole (one undo step); the commands use it.
    void replaceLesson(int index, const course::SourceLesson& lesson, const QString& what, const QString& mergeKey = {});

signals:
    void opened();
    void lessonChanged(int lesson);

private:
    friend class LessonCommand;
    void apply(int index, const course::SourceLesson& lesson);
    void recheck(int index);
    void check(int index);
    void passwords();
    QString newQuestionFile(int lesson, int typeCode) const;

    course::CourseSource m_course;
    std::array<course::LessonFindings, 6> m_checked;  // each lesson's own check
    std::array<course::LessonFindings, 6> m_findings; // with the password traps across lessons
    QUndoStack m_undo;
};

// A safe file name for a picture (letters, digits, "_"; upper case; the
// extension kept); an SVG drawing becomes NAME.PNG.svg, drawn at build time.
QString safePictureName(const QString& original);

} // namespace wk::teacher
