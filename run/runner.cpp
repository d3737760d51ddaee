/*
 * Reads the lesson named by the state's lesson path, lays out its grid of question buttons, turns
 * grid clicks into question windows and answers, and closes the run with the result and the error
 * file. start() resets the grid, then repairs the lesson where it can: a question folder outside
 * the program folder, missing pictures, missing question files. It refuses to start when the grid
 * picture is missing or the password is wrong, and starts the error file unless the mode is Test.
 * Only a start that returns Started sets m_running, which click() requires. click() records each
 * answer in ProgramState and calls Schluss(), which shows a judgement after every fifth answer and
 * calls finishLesson() once all questions are answered.
 */
#include "runner.h"

#include "errorfile.h"
#include "judgement.h"
#include "paths.h"
#include "programstate.h"
#include "prompt.h"

#include <QFileInfo>

namespace wk {

namespace {

// An empty path is false before any conversion, and isFile() is false for folders, so only an
// existing regular file counts.
bool fileExists(const QString& windowsPath)
{
    return !windowsPath.isEmpty() && QFileInfo(nativePath(windowsPath)).isFile();
}

// Keeps what follows the last backslash and then the last slash, so both separators work:
// "KURS\\L1/WINKEL.VEK" gives "WINKEL.VEK". A name with no separator comes back whole.
QString fileNameOf(const QString& windowsPath)
{
    return windowsPath.section(u'\\', -1).section(u'/', -1);
}

} // namespace

// Holds references only, so the state, prompt and windows must outlive the runner.
LessonRunner::LessonRunner(ProgramState& state, Prompt& prompt, RunnerWindows& windows)
    : m_state(state), m_prompt(prompt), m_windows(windows)
{
}

QString LessonRunner::noQuestionsMessage()
{
    return QStringLiteral("Bitte <Neu> wählen, da die Lektion keine Fragen enthält.");
}

QString LessonRunner::damagedLessonMessage(const QString& fileName)
{
    return QStringLiteral("Die Lektionsdatei ") + fileName
        + QStringLiteral(" ist unvollständig oder beschädigt und lässt sich nicht öffnen. Bitte wähle eine andere "
                         "Lektion.");
}

QString LessonRunner::missingGridPictureMessage(const QString& pictureName)
{
    return QStringLiteral("Das Bild ") + pictureName
        + QStringLiteral(" dieser Lektion fehlt, darum lässt sie sich nicht öffnen. Bitte wähle eine andere Lektion.");
}

// Stands in for the lesson's question folder in two cases: the folder lies outside the program
// folder, or one of its question files is missing. It is the program folder with a trailing
// backslash, upper-cased.
QString LessonRunner::programFolderFallback() const
{
    return (m_state.programFolder + u'\\').toUpper();
}

QString LessonRunner::passwordPrompt()
{
    return QStringLiteral("Gib das Passwort ein!");
}

QString LessonRunner::passwordTitle()
{
    return QStringLiteral("Passworteingabe");
}

QString LessonRunner::intruderMessage()
{
    return QStringLiteral("Unbefugter Benutzer!  T s c h ü s s  ...");
}

// Picks the singular for exactly one try left: 2 gives "… noch 2 Versuche.", 1 gives "… noch 1
// Versuch."
QString LessonRunner::wrongPasswordMessage(int triesLeft)
{
    return QStringLiteral("Das Passwort ist falsch. Du hast noch ") + QString::number(triesLeft)
        + (triesLeft == 1 ? QStringLiteral(" Versuch.") : QStringLiteral(" Versuche."));
}

LessonRunner::Start LessonRunner::start()
{
    // Every button goes back to visible, enabled and black, so hidden or green buttons of the
    // previous lesson cannot carry over, even when this start fails.
    m_grid.fill(Button{});
    m_running = false;
    m_gridPicture.clear();
    m_gridPictureShown = false;
    m_state.startRun();

    const ErrorFile errorFile(m_state.workingFolder);
    // Tells readLesson whether the file being opened is the error file itself, which also decides
    // below whether an empty lesson deletes it.
    const bool isErrorFile = errorFile.isErrorFile(m_state.lessonFilePath);
    LessonResult read = readLesson(m_state.lessonFilePath, m_state.programFolder, isErrorFile);
    if (!read.lesson) {
        // A lesson file cut short (a copy broken off, a full stick) would
        // otherwise leave a grid of buttons that open nothing.
        m_prompt.message(damagedLessonMessage(fileNameOf(m_state.lessonFilePath)), PromptIcon::Critical);
        return Start::Failed;
    }
    Lesson& lesson = *read.lesson;

    // A question folder outside the program folder is one whose files cannot
    // be opened: the program folder stands in, as for a course copied
    // without its question folder, and nothing outside is ever read.
    if (!liesWithin(m_state.programFolder, lesson.questionFolder))
        lesson.questionFolder = programFolderFallback();

    const auto inFolder = [&lesson](const QString& name) { return pathInFolder(lesson.questionFolder, name); };
    // A missing points picture only drops the picture and the lesson still runs; a missing grid
    // picture below stops the start.
    if (!lesson.fullPointsPicture.isEmpty() && !fileExists(inFolder(lesson.fullPointsPicture)))
        lesson.fullPointsPicture.clear();
    if (!lesson.noPointsPicture.isEmpty() && !fileExists(inFolder(lesson.noPointsPicture)))
        lesson.noPointsPicture.clear();
    if (!lesson.gridPicture.isEmpty()) {
        // The path is kept only when the file exists; it is cleared on failure so gridPicture()
        // never names a missing file.
        m_gridPicture = nativePath(inFolder(lesson.gridPicture));
        if (!QFileInfo(m_gridPicture).isFile()) {
            m_gridPicture.clear();
            m_prompt.message(missingGridPictureMessage(lesson.gridPicture), PromptIcon::Critical);
            return Start::Failed;
        }
    }

    // Questions the reader skipped are reported one message each, and the lesson goes on with the
    // rest.
    for (const QString& name : lesson.skipped)
        m_prompt.message(unknownQuestionMessage(name), PromptIcon::Critical);

    // After the move the local lesson must not be used; l refers to the copy now held by the
    // state.
    m_state.lesson = std::move(lesson);
    const Lesson& l = m_state.lesson;
    if (l.questions.isEmpty()) {
        m_prompt.message(noQuestionsMessage(), PromptIcon::Critical);
        // Removes an error file that holds no questions, so it is not offered again.
        if (isErrorFile)
            errorFile.remove();
        return Start::NoQuestions;
    }

    // Buttons past the question count are hidden. Type code 0 gets a blue caption and every other
    // code a black one; a question without a code also gets black, since an empty optional never
    // equals 0.
    for (int i = 0; i < kMaxQuestions; ++i) {
        Button& b = m_grid[i];
        b.visible = i < l.questions.size();
        if (b.visible)
            b.caption = questionTypeCode(l.questions[i]) == 0 ? Caption::Blue : Caption::Black;
    }

    // A course copied without its question folder still runs when the files
    // lie in the program folder.
    for (const QString& name : l.questions) {
        if (!fileExists(pathInFolder(l.questionFolder, name))) {
            m_state.lesson.questionFolder = programFolderFallback();
            break;
        }
    }

    // In Kurs mode only the first button starts enabled; click() unlocks each next one, so the
    // questions are taken in order.
    if (l.head.lessonMode() == LessonMode::Kurs) {
        for (int i = 1; i < l.questions.size(); ++i)
            m_grid[i].enabled = false;
    }

    m_windows.showGrid();
    // The grid is already shown when the password is asked. On refusal m_running stays false and
    // the program is ended.
    if (!l.password.isEmpty() && !checkPassword()) {
        m_prompt.message(intruderMessage());
        m_windows.endProgram();
        return Start::Refused;
    }

    m_gridPictureShown = true;
    // Test mode writes no error file at all.
    if (l.head.lessonMode() != LessonMode::Test) {
        errorFile.start({l.head.name, l.head.heading, m_state.pupilName, l.questionFolder, l.lexiconFile,
                         l.reserved33});
    }
    m_running = true;
    return Start::Started;
}

bool LessonRunner::checkPassword()
{
    // Both sides are upper-cased, so the password is not case-sensitive.
    const QString expected = m_state.lesson.password.toUpper();
    constexpr int kTries = 3;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // A cancelled box gives no value and is compared as an empty string, which fails, since
        // only a non-empty password is ever checked.
        const auto typed = m_prompt.input(passwordPrompt(), passwordTitle(), {}, true);
        if (typed.value_or(QString()).toUpper() == expected)
            return true;
        // A silent second box would leave the pupil guessing what went wrong.
        if (attempt < kTries)
            m_prompt.message(wrongPasswordMessage(kTries - attempt), PromptIcon::Exclamation);
    }
    return false;
}

void LessonRunner::click(int index)
{
    // Ignores clicks while no lesson runs, indexes outside the lesson's questions, hidden or
    // disabled buttons, and questions already scored.
    if (!m_running || index < 0 || index >= m_state.questionCount() || !m_grid[index].visible
        || !m_grid[index].enabled || m_state.scored(index))
        return;
    m_state.beginQuestion(index);
    // The button disappears while its window is open and is shown again only for a given-up or
    // deferred question.
    m_grid[index].visible = false;
    // The next button is unlocked as soon as this one is opened, whatever the outcome; the bound
    // keeps index + 1 inside the array.
    if (m_state.lesson.head.lessonMode() == LessonMode::Kurs && index + 1 < kMaxQuestions)
        m_grid[index + 1].enabled = true;

    const auto code = questionTypeCode(m_state.lesson.questions[index]);
    // A question without a type code is opened with code -1.
    const QuestionOutcome outcome = m_windows.openQuestion(code.value_or(-1));
    // Information pages ask nothing, so the result sheet leaves them out.
    const bool isQuestion = code != 0;
    // Deferred and Quit record nothing, and neither runs Schluss(), so they neither count towards
    // the judgement nor end the lesson.
    if (isQuestion && (outcome == QuestionOutcome::Answered || outcome == QuestionOutcome::GaveUp))
        m_state.recordAnswer(outcome == QuestionOutcome::GaveUp);
    switch (outcome) {
    case QuestionOutcome::Answered:
        Schluss();
        break;
    case QuestionOutcome::GaveUp:
        m_grid[index].visible = true;
        Schluss();
        break;
    case QuestionOutcome::Deferred:
        m_grid[index].visible = true;
        // A green caption marks a question put aside; it stays clickable.
        m_grid[index].caption = Caption::Green;
        break;
    case QuestionOutcome::Quit:
        break;
    }
}

void LessonRunner::Schluss()
{
    const auto mode = m_state.lesson.head.lessonMode();
    const int answered = m_state.answeredCount;
    // The judgement window appears after every fifth answer, but not after the last one. With 10
    // questions it shows after 5; after 10, finishLesson() runs instead. Test mode and lessons
    // with no possible points never show it here.
    if (mode != LessonMode::Test && m_state.possiblePoints > 0 && answered > 0 && answered < m_state.questionCount()
        && answered % 5 == 0)
        m_windows.showJudgement();
    // Once an end is requested, the lesson is not finished from here.
    if (m_state.endRequested)
        return;
    if (answered == m_state.questionCount()) {
        if (mode == LessonMode::Test)
            m_prompt.message(allAnsweredMessage());
        finishLesson();
    }
}

void LessonRunner::finishLesson()
{
    // Cleared first, so clicks during the result windows are ignored.
    m_running = false;
    m_state.runFinished = true;
    m_windows.showLessonPictures();
    // The end is worked out before earnedPoints is rounded, so the result text uses the unrounded
    // points while keepResult sees the rounded state.
    const LessonEnd end = lessonEnd(m_state);
    m_windows.showResult(end.resultText);
    if (m_state.endRequested)
        return; // the pupil quit in the result window: nothing follows
    m_state.earnedPoints = round2(m_state.earnedPoints);
    const ErrorFile errorFile(m_state.workingFolder);
    const bool test = m_state.lesson.head.lessonMode() == LessonMode::Test;
    // lessonEnd decides the deletion; at full points it is set, as the judgement tests show.
    if (end.deleteErrorFile) {
        errorFile.remove();
    } else if (!test) {
        // The pupil is sent to the error file only when this run put
        // questions into it; a head alone is removed, so the repeat symbol
        // never offers a repetition of nothing. A test writes no error file
        // and leaves an earlier one alone.
        if (end.withPoints && errorFile.holdsQuestions())
            m_prompt.message(repeatErrorFileMessage(), PromptIcon::Exclamation);
        else if (!errorFile.holdsQuestions())
            errorFile.remove();
    }
    // Comes last, after the error file is settled, and is skipped when the pupil quit in the
    // result window.
    m_windows.keepResult(end);
}

} // namespace wk
