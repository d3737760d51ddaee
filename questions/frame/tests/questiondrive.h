#pragma once

// The common ground of the question window tests: a temporary drive C with
// an empty error file, and a program state whose current question is the
// second of a two-question Übung lesson with tips allowed.
#include "errorfile.h"
#include "lessonfile.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace wk::testing {

class QuestionDriveTest : public QObject {
protected:
    // Call first in init(). extension: the type's file extension ("001").
    bool resetDrive(const QString& extension, const QString& heading = {})
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_dir->path().toUtf8());
        QDir().mkpath(m_dir->path() + QStringLiteral("/drive_c/VEK-TMP"));
        m_state = ProgramState{};
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        m_state.lesson.questionFolder = m_dir->path() + u'\\';
        m_state.lesson.head.mode = Value::number(1);
        m_state.lesson.head.tipsSwitch = Value::number(1);
        m_state.lesson.head.heading = heading;
        m_state.lesson.questions = {QStringLiteral("F1.") + extension, QStringLiteral("F2.") + extension};
        m_state.currentQuestion = 1;
        m_prompt = RecordingPrompt{};
        return ErrorFile(m_state.workingFolder).start({});
    }

    // The questions the error file holds now.
    QStringList errorLines() const
    {
        return readLesson(ErrorFile(m_state.workingFolder).path(), {}, true).lesson->questions;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

} // namespace wk::testing
