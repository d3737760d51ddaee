#pragma once

#include "judgement.h"
#include "lessonfile.h"

#include <QString>

#include <array>

namespace wk {

class ProgramState;
class Prompt;

// How a question window ended, as the runner needs to know it.
// GaveUp: counted as answered, but the question stays in the grid.
enum class QuestionOutcome { Answered, GaveUp, Deferred, Quit };

// The modal windows the runner opens. The menu implements it with real
// windows; tests record the calls.
class RunnerWindows {
public:
    virtual ~RunnerWindows() = default;
    // Shows the question of the current index in the window of its type.
    virtual QuestionOutcome openQuestion(int typeCode) = 0;
    virtual void showJudgement() = 0;
    virtual void showResult(const QString& text) = 0;
    // The lesson end brings the lesson pictures back.
    virtual void showLessonPictures() = 0;
    // The program ends (wrong password).
    virtual void endProgram() = 0;
    // The lesson's steps are over: its result may be kept for the teacher.
    virtual void keepResult(const LessonEnd&) {}
    // The grid of the new lesson is built (before the password is asked).
    virtual void showGrid() {}
};

// Turns a lesson file into a run: the grid of question buttons, the password,
// the error file, the question windows, and the judgement after every fifth
// answer and at the end.
class LessonRunner {
public:
    enum class Caption { Black, Blue, Green };
    struct Button {
        bool visible = true;
        bool enabled = true;
        Caption caption = Caption::Black;
    };
    // Failed: the lesson file or its grid picture could not be read; the
    // pupil has been told.
    enum class Start { Started, Failed, NoQuestions, Refused };

    LessonRunner(ProgramState& state, Prompt& prompt, RunnerWindows& windows);

    // Starts the lesson named by the state's lesson file path.
    Start start();
    // A click on grid button i.
    void click(int index);
    // The after-question step.
    void Schluss();
    // Ends the lesson: result window, rounding, error file.
    void finishLesson();

    const std::array<Button, kMaxQuestions>& grid() const { return m_grid; }
    bool running() const { return m_running; }
    // Native path of the grid picture; empty means the repeat symbol's picture.
    const QString& gridPicture() const { return m_gridPicture; }
    bool gridPictureShown() const { return m_gridPictureShown; }

    static QString noQuestionsMessage();
    // Why a lesson does not start; the menu shows the lesson pictures again.
    static QString damagedLessonMessage(const QString& fileName);
    static QString missingGridPictureMessage(const QString& pictureName);
    static QString passwordPrompt();
    static QString passwordTitle();
    static QString intruderMessage();
    static QString wrongPasswordMessage(int triesLeft);

private:
    bool checkPassword();
    QString errorFilePath() const;
    QString programFolderFallback() const;

    ProgramState& m_state;
    Prompt& m_prompt;
    RunnerWindows& m_windows;
    std::array<Button, kMaxQuestions> m_grid{};
    bool m_running = false;
    QString m_gridPicture;
    bool m_gridPictureShown = false;
};

} // namespace wk
