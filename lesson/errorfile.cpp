/*
 * Keeps the error file in the working folder. start writes a fresh lesson head with no question
 * lines, add appends one question-file record per question not mastered, and holdsQuestions reads
 * the file back as a lesson to see whether any question was listed. start must come before add,
 * since add never creates the file; remove deletes it.
 */
#include "errorfile.h"

#include "files.h"
#include "lessonfile.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>

namespace wk {

QString ErrorFile::path() const
{
    return m_workingFolder + QLatin1String(kFileName);
}

bool ErrorFile::exists() const
{
    return QFileInfo(nativePath(path())).isFile();
}

bool ErrorFile::isErrorFile(const QString& lessonPath) const
{
    // Both sides are upper-cased, so paths that differ only in letter case still match.
    return lessonPath.toUpper() == path().toUpper();
}

QString ErrorFile::adviceText()
{
    return QStringLiteral("Du hast nicht alle Fragen vollständig beantwortet oder Hilfen benötigt und solltest "
                          "deshalb diese Fragen noch einmal durcharbeiten.");
}

QByteArray ErrorFile::headBytes(const Head& head)
{
    // The records follow the layout writeLesson uses: head, folders, deductions, pictures, five
    // thresholds, six judgement texts, switches and the outside program, with empty texts or zeros
    // wherever a run has no value.
    RecordWriter w;
    w.integer(1); // Übung
    w.integer(1); // tips allowed
    w.scrambledText(head.lessonName);
    w.scrambledText(head.lessonHeading);
    w.scrambledText(adviceText());
    w.scrambledText(head.pupilName);
    w.text(QString()); // no password
    w.endRecord();
    w.text(head.questionFolder);
    w.text(head.lexiconFile);
    w.endRecord();
    w.integer(0);
    w.integer(0);
    w.value(head.reserved33);
    w.integer(0);
    w.integer(0);
    w.endRecord();
    for (int i = 0; i < 5; ++i)
        w.text(QString());
    w.endRecord();
    for (int i = 0; i < 5; ++i)
        w.integer(0);
    w.endRecord();
    for (int i = 0; i < 6; ++i)
        w.text(QString());
    w.endRecord();
    for (int i = 0; i < 5; ++i)
        w.integer(0);
    w.endRecord();
    for (int i = 0; i < 5; ++i)
        w.text(QString());
    w.endRecord();
    return w.data();
}

bool ErrorFile::start(const Head& head) const
{
    return replaceFile(nativePath(path()), headBytes(head));
}

bool ErrorFile::add(const QString& questionFile) const
{
    // Only an existing file is appended to: a missing one means the run has
    // no error file (its folder could not be written), and a bare question
    // line would not make a readable lesson.
    const QString file = nativePath(path());
    if (!QFileInfo(file).isFile())
        return false;
    RecordWriter w;
    w.text(questionFile);
    w.endRecord();
    return appendToFile(file, w.data());
}

bool ErrorFile::remove() const
{
    return QFile::remove(nativePath(path()));
}

bool ErrorFile::holdsQuestions() const
{
    if (!exists())
        return false;
    // Read as an error file, so the question folder stored in the head is used as written rather
    // than joined to a program folder.
    const LessonResult read = readLesson(path(), {}, true);
    return read.lesson && !read.lesson->questions.isEmpty();
}

} // namespace wk
