#pragma once

#include "record.h"

#include <QString>

namespace wk {

// The error file collects every question a pupil did not fully master; it is
// itself a lesson file, so the repeat symbol runs it like any lesson.
class ErrorFile {
public:
    static constexpr const char* kFileName = "WFEHLER.VEK";

    explicit ErrorFile(QString workingFolder) : m_workingFolder(std::move(workingFolder)) {}

    // Windows-style path text: working folder + WFEHLER.VEK.
    QString path() const;
    bool exists() const;
    // Whether a lesson path names this file (compared upper-cased).
    bool isErrorFile(const QString& lessonPath) const;

    struct Head {
        QString lessonName;
        QString lessonHeading;
        QString pupilName;
        QString questionFolder; // as resolved for the run
        QString lexiconFile;
        Value reserved33;
    };
    static QString adviceText();

    // Replaces any previous error file with a new head (written whole, so a
    // crash leaves the old or the new file). False when the working folder
    // cannot be written.
    bool start(const Head& head) const;
    // Appends one question line and closes the file at once.
    bool add(const QString& questionFile) const;
    bool remove() const;
    // Whether the file exists and lists at least one question: a head alone
    // gives the pupil nothing to repeat.
    bool holdsQuestions() const;

    static QByteArray headBytes(const Head& head);

private:
    QString m_workingFolder;
};

} // namespace wk
