/*
 * Exercises LessonRunner end to end against a temporary program folder, a RecordingPrompt and a
 * fake set of windows. Each test writes a lesson file (or an error file), calls start(), clicks
 * grid cells, then checks the logged window calls, the prompts shown, the grid, the error file and
 * the ProgramState totals. RecordingWindows logs every window request as a short string and hands
 * each opened question to a scripted function, which changes ProgramState the way a question
 * window would. The fixture builds the runner from its state, prompt and windows members, so those
 * must exist before the runner.
 */
#include "errorfile.h"
#include "files.h"
#include "judgement.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "runner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace wk;

namespace {

// Records what the runner asks for; each opened question is answered by a
// scripted function that books its points.
class RecordingWindows final : public RunnerWindows {
public:
    // The runner passes the type code taken from the question file's extension, as the
    // expectations show: F1.001 is logged as "frage 1".
    QuestionOutcome openQuestion(int typeCode) override
    {
        calls.append(QStringLiteral("frage %1").arg(typeCode));
        // With no script set, every question counts as answered without touching the points.
        return answer ? answer(typeCode) : QuestionOutcome::Answered;
    }
    void showJudgement() override { calls.append(QStringLiteral("urteil")); }
    void showResult(const QString& text) override
    {
        calls.append(QStringLiteral("ergebnis"));
        resultText = text;
    }
    void showLessonPictures() override { calls.append(QStringLiteral("bilder")); }
    void endProgram() override { calls.append(QStringLiteral("ende")); }
    void keepResult(const LessonEnd& end) override
    {
        calls.append(QStringLiteral("behalten"));
        // Stays -1 until keepResult runs, so a test can tell whether the lesson end was reached.
        keptPercentage = end.percentage;
    }

    QStringList calls;
    double keptPercentage = -1;
    QString resultText;
    // The script decides the outcome and books points through ProgramState, since the runner
    // itself only sees the returned outcome.
    std::function<QuestionOutcome(int)> answer;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any runner call and unset in TearDown so the path does not leak into other
        // tests.
        qputenv("WINKORA_DRIVES", m_dir.path().toUtf8());
        m_program = m_dir.path() + "/prog";
        QDir().mkpath(m_program + "/L1");
        QDir().mkpath(m_dir.path() + "/drive_c/VEK-TMP");
        m_state.programFolder = m_program;
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        m_state.pupilName = QStringLiteral("Lena");
    }
    void TearDown() override { qunsetenv("WINKORA_DRIVES"); }

    // Writes LEKTION1.VEK with the given mode and questions; question files exist.
    void writeLessonFile(LessonMode mode, const QStringList& questions, const QString& password = {})
    {
        // Builds a lesson in memory and writes it with writeLesson, so each test controls mode,
        // questions and password without a stored fixture file.
        Lesson l;
        l.head.mode = Value::number(static_cast<int>(mode));
        l.head.tipsSwitch = Value::number(1);
        l.head.name = QStringLiteral("Winkel");
        l.head.heading = QStringLiteral("Winkel messen");
        l.password = password;
        l.questionFolder = QStringLiteral("L1");
        // Five thresholds with six judgement texts; a 50% run ends on the third text, as the
        // Uebung test checks.
        l.thresholds = {Value::number(90), Value::number(75), Value::number(50), Value::number(30),
                        Value::number(10)};
        l.judgementTexts = {"Super", "Gut", "Mittel", "Schwach", "Mau", "Nochmal"};
        l.questions = questions;
        ASSERT_TRUE(replaceFile(m_program + "/LEKTION1.VEK", writeLesson(l)));
        for (const QString& q : questions)
            replaceFile(m_program + "/L1/" + q, "Titel\r\n");
        // Given with a backslash, while the files are written with '/'; the runner has to accept
        // this form.
        m_state.lessonFilePath = m_program + "\\LEKTION1.VEK";
    }

    // names(3) gives F1.001, F2.001, F3.001; the suffix sets the type code.
    static QStringList names(int count, const char* suffix = ".001")
    {
        QStringList result;
        for (int i = 0; i < count; ++i)
            result.append(QStringLiteral("F%1").arg(i + 1) + suffix);
        return result;
    }

    // A question window that books full (or fewer) points; one below its
    // full points goes to the error file outside a test, as the windows do.
    std::function<QuestionOutcome(int)> answering(double full, double earned)
    {
        // answering(2, 1) loads 2 full points, books 1 and, outside Test mode, adds the question
        // to the error file. This is why a run of such answers ends at 50% with a repeat message.
        return [this, full, earned](int) {
            m_state.loadQuestion(full);
            m_state.finishQuestion(earned);
            if (earned < full && m_state.lesson.head.lessonMode() != LessonMode::Test)
                errorFile().add(m_state.lesson.questions.value(m_state.currentQuestion));
            return QuestionOutcome::Answered;
        };
    }

    // A fresh ErrorFile over the working folder on each call, so exists() reflects the disk at
    // that moment.
    ErrorFile errorFile() const { return ErrorFile(m_state.workingFolder); }

    QTemporaryDir m_dir;
    QString m_program;
    ProgramState m_state;
    RecordingPrompt m_prompt;
    RecordingWindows m_windows;
    // Declared last because members are built in declaration order and the runner needs the three
    // above.
    LessonRunner m_runner{m_state, m_prompt, m_windows};
};

} // namespace

TEST_F(RunnerTest, KursShowsOnlyItsQuestionsAndEnablesOneAfterTheOther)
{
    writeLessonFile(LessonMode::Kurs, names(7));
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    const auto& g = m_runner.grid();
    for (int i = 0; i < kMaxQuestions; ++i) {
        EXPECT_EQ(g[i].visible, i < 7) << i;
        // Cells past the lesson's seven stay enabled but hidden; among the shown ones, only the
        // first can be clicked.
        EXPECT_EQ(g[i].enabled, i == 0 || i >= 7) << i;
    }
    m_windows.answer = answering(2, 2);
    // A click on a disabled cell must not reach the windows at all.
    m_runner.click(1); // disabled: nothing happens
    EXPECT_TRUE(m_windows.calls.isEmpty());
    m_runner.click(0);
    // An answered Kurs question leaves the grid and enables only the next one.
    EXPECT_FALSE(g[0].visible);
    EXPECT_TRUE(g[1].enabled);
    EXPECT_FALSE(g[2].enabled);
    EXPECT_EQ(m_windows.calls, QStringList{"frage 1"});
    // The run has not ended, so the error file created at start is still there.
    EXPECT_TRUE(errorFile().exists());
}

TEST_F(RunnerTest, UebungJudgesAfterEveryFifthAnswerAndEndsWithTheResult)
{
    writeLessonFile(LessonMode::Uebung, names(12));
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // Twelve answers of 1 out of 2 points: 12 / 24 * 100 = 50%.
    m_windows.answer = answering(2, 1);
    for (int i = 0; i < 12; ++i)
        m_runner.click(i);
    QStringList expected;
    for (int i = 1; i <= 12; ++i) {
        expected.append("frage 1");
        // A judgement follows the fifth and tenth answers only; twelve answers give no third.
        if (i == 5 || i == 10)
            expected.append("urteil");
    }
    // After the last answer come the pictures, the result and keeping the result, in that order.
    expected << "bilder" << "ergebnis" << "behalten";
    EXPECT_EQ(m_windows.calls, expected);
    EXPECT_EQ(m_windows.keptPercentage, 50);
    EXPECT_FALSE(m_runner.running());
    EXPECT_TRUE(m_windows.resultText.endsWith("Mittel"));
    // Missed points leave an error file, so the pupil is told, with an exclamation icon, to repeat
    // it.
    EXPECT_EQ(m_prompt.texts(), QStringList{repeatErrorFileMessage()});
    EXPECT_EQ(m_prompt.entries()[0].icon, PromptIcon::Exclamation);
}

TEST_F(RunnerTest, TestModeWritesNoErrorFileButAnnouncesTheEnd)
{
    writeLessonFile(LessonMode::Test, names(5));
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    m_windows.answer = answering(1, 1);
    for (int i = 0; i < 5; ++i)
        m_runner.click(i);
    // Test mode shows no judgements and keeps no error file, even though every answer is right.
    EXPECT_FALSE(m_windows.calls.contains("urteil"));
    EXPECT_FALSE(errorFile().exists());
    EXPECT_EQ(m_prompt.texts(), QStringList{allAnsweredMessage()});
}

TEST_F(RunnerTest, FullPointsDeleteTheErrorFile)
{
    writeLessonFile(LessonMode::Uebung, names(2));
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // Starting an Uebung lesson already creates the error file.
    ASSERT_TRUE(errorFile().exists());
    m_windows.answer = answering(3, 3);
    m_runner.click(0);
    m_runner.click(1);
    EXPECT_FALSE(errorFile().exists());
    // All points earned: the error file is removed at the end and nothing is announced.
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

TEST_F(RunnerTest, ADeferredQuestionTurnsGreenAndStaysInTheGrid)
{
    writeLessonFile(LessonMode::Uebung, names(2));
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // Deferred without loading anything: the cell stays visible and turns green, and the run goes
    // on.
    m_windows.answer = [](int) { return QuestionOutcome::Deferred; };
    m_runner.click(0);
    EXPECT_TRUE(m_runner.grid()[0].visible);
    EXPECT_EQ(m_runner.grid()[0].caption, LessonRunner::Caption::Green);
    EXPECT_TRUE(m_runner.running());
}

TEST_F(RunnerTest, GivingUpCountsButKeepsTheQuestionInTheGrid)
{
    writeLessonFile(LessonMode::Uebung, names(2));
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // The script raises answeredCount itself, as a window does when the pupil gives up.
    m_windows.answer = [this](int) {
        m_state.loadQuestion(2);
        m_state.answeredCount += 1;
        return QuestionOutcome::GaveUp;
    };
    m_runner.click(0);
    EXPECT_TRUE(m_runner.grid()[0].visible);
    // A given-up question stays clickable with a black caption.
    EXPECT_EQ(m_runner.grid()[0].caption, LessonRunner::Caption::Black);
    // Two counted questions out of two end the lesson, even though the first cell is still open.
    m_runner.click(1);
    // Both counted: the lesson ends although question 1 could be opened again.
    EXPECT_EQ(m_windows.calls.mid(m_windows.calls.size() - 2), (QStringList{"ergebnis", "behalten"}));
}

TEST_F(RunnerTest, TheRunRecordsEveryAnsweredQuestionForTheResultSheet)
{
    // An information page, three numbered questions and one more; type codes come from the
    // extensions.
    writeLessonFile(LessonMode::Uebung, {"INFO.000", "F1.001", "F2.002", "F3.001", "F4.004"});
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // A stale value in the slot of the damaged question, which must not appear in its row.
    m_state.questionPoints[2] = 7; // left over from nothing: a damaged file must not report it
    int thirdOpenings = 0;
    m_windows.answer = [this, &thirdOpenings](int) {
        switch (m_state.currentQuestion) {
        // currentQuestion is the zero-based index the runner set before opening.
        case 0: // information page
            m_state.loadQuestion(0);
            m_state.finishQuestion(0);
            return QuestionOutcome::Answered;
        case 1:
            m_state.loadQuestion(3, QStringLiteral("Winkelarten"));
            m_state.finishQuestion(2);
            return QuestionOutcome::Answered;
        // No loadQuestion call, so questionLoaded stays false and the row falls back to the file
        // name with 0 of 0 points.
        case 2: // damaged file: counted, never loaded
            m_state.answeredCount += 1;
            return QuestionOutcome::Answered;
        case 3:
            m_state.loadQuestion(2, QStringLiteral("Scheitel"));
            // case 3 is the fourth question: its first opening gives up, and its second, from the
            // repeated click, defers and adds no row.
            if (++thirdOpenings == 2)
                return QuestionOutcome::Deferred;
            // Deducting the full 2 points before giving up leaves nothing booked; the row shows 0
            // of 2 and gaveUp set.
            m_state.takeDeduction(2);
            m_state.answeredCount += 1;
            return QuestionOutcome::GaveUp;
        default:
            m_state.loadQuestion(4, QStringLiteral("Messen"));
            m_state.finishQuestion(4);
            return QuestionOutcome::Answered;
        }
    };
    // Question 4 is given up, opened again and then deferred.
    for (int i : {0, 1, 2, 3, 3, 4})
        m_runner.click(i);
    // Every question was counted, so the lesson reached its end.
    EXPECT_EQ(m_windows.calls.last(), QStringLiteral("behalten"));

    struct Row {
        int number;
        QString heading;
        double earned, possible;
        bool gaveUp;
    };
    // The information page gets no row; numbers are one-based places in the lesson.
    const Row expected[] = {
        {2, "Winkelarten", 2, 3, false},
        {3, "F2.002", 0, 0, false},
        {4, "Scheitel", 0, 2, true},
        {5, "Messen", 4, 4, false},
    };
    ASSERT_EQ(m_state.answers.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const AnsweredQuestion& a = m_state.answers[i];
        EXPECT_EQ(a.number, expected[i].number) << i;
        EXPECT_EQ(a.heading, expected[i].heading) << i;
        EXPECT_EQ(a.earned, expected[i].earned) << i;
        EXPECT_EQ(a.possible, expected[i].possible) << i;
        EXPECT_EQ(a.gaveUp, expected[i].gaveUp) << i;
    }

    m_state.lastResultSheet = QStringLiteral("/tmp/blatt.pdf");
    // startRun clears the rows but keeps the last result sheet for the same pupil.
    m_state.startRun();
    EXPECT_TRUE(m_state.answers.isEmpty());
    EXPECT_FALSE(m_state.lastResultSheet.isEmpty()); // the same pupil's next lesson
    // restart also forgets the sheet, for the next pupil.
    m_state.restart();
    EXPECT_TRUE(m_state.lastResultSheet.isEmpty()); // "Neu": the next pupil
}

TEST_F(RunnerTest, InformationPagesAreBlueAndUnknownTypesAreAnnounced)
{
    writeLessonFile(LessonMode::Uebung, {"INFO.000", "ALT.005", "F1.004"});
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // Type 0 information pages are blue; the unknown type is named once by its file name.
    EXPECT_EQ(m_runner.grid()[0].caption, LessonRunner::Caption::Blue);
    EXPECT_EQ(m_runner.grid()[1].caption, LessonRunner::Caption::Black);
    // Only two cells show for three files.
    EXPECT_FALSE(m_runner.grid()[2].visible);
    EXPECT_EQ(m_prompt.texts(), QStringList{unknownQuestionMessage("ALT.005")});
}

TEST_F(RunnerTest, PasswordInAnyCaseAndThreeWrongTriesEndTheProgram)
{
    writeLessonFile(LessonMode::Uebung, names(1), QStringLiteral("Kreis"));
    m_prompt.scriptInput(QStringLiteral("falsch"));
    // The password is compared without regard to case, so "kREIS" matches "Kreis" on the second
    // try.
    m_prompt.scriptInput(QStringLiteral("kREIS"));
    EXPECT_EQ(m_runner.start(), LessonRunner::Start::Started);
    // A wrong password is named, with the tries left.
    EXPECT_EQ(m_prompt.texts(), (QStringList{LessonRunner::passwordPrompt(), "Das Passwort ist falsch. Du hast noch 2 Versuche.",
                                             LessonRunner::passwordPrompt()}));
    // The first box asks for hidden input with the fixed text and title.
    EXPECT_TRUE(m_prompt.entries()[0].secret);
    EXPECT_EQ(m_prompt.entries()[0].text, QStringLiteral("Gib das Passwort ein!"));
    EXPECT_EQ(m_prompt.entries()[0].title, QStringLiteral("Passworteingabe"));

    m_prompt.clear();
    m_prompt.scriptInput(QStringLiteral("a"));
    // The cancelled box is the second of three failed tries.
    m_prompt.scriptInput(std::nullopt); // a cancelled box counts as an empty input
    m_prompt.scriptInput(QStringLiteral("b"));
    // Three failures refuse the lesson, say goodbye and end the program through the windows.
    EXPECT_EQ(m_runner.start(), LessonRunner::Start::Refused);
    EXPECT_EQ(m_prompt.texts().last(), QStringLiteral("Unbefugter Benutzer!  T s c h ü s s  ..."));
    EXPECT_EQ(m_windows.calls, QStringList{"ende"});
    EXPECT_FALSE(m_runner.running());
}

TEST_F(RunnerTest, AnEmptyErrorFileIsDeletedWithTheNeuMessage)
{
    // An error file with only its head: name, heading, pupil and question folder, no questions.
    ASSERT_TRUE(errorFile().start({"Winkel", "Winkel messen", "Lena", m_program + "\\L1\\", {}, {}}));
    m_state.lessonFilePath = errorFile().path();
    // Starting it finds no questions, asks for "Neu" and deletes the file so it cannot be chosen
    // again.
    EXPECT_EQ(m_runner.start(), LessonRunner::Start::NoQuestions);
    EXPECT_EQ(m_prompt.texts(), QStringList{"Bitte <Neu> wählen, da die Lektion keine Fragen enthält."});
    EXPECT_FALSE(errorFile().exists());
}

TEST_F(RunnerTest, RepetitionRewritesTheErrorFileWithTheStillMissedQuestions)
{
    ASSERT_TRUE(errorFile().start({"Winkel", "Winkel messen", "Lena", m_program + "\\L1\\", {}, {}}));
    // Two missed questions become the repeated lesson's questions.
    errorFile().add("F1.001");
    errorFile().add("F2.001");
    m_state.lessonFilePath = errorFile().path();
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    EXPECT_EQ(m_state.lesson.questions, (QStringList{"F1.001", "F2.001"}));
    // The start wrote a new head: the old lines are gone.
    EXPECT_TRUE(readLesson(errorFile().path(), {}, true).lesson->questions.isEmpty());
    // During the repetition only questions missed again are added back.
    errorFile().add("F2.001"); // as the question window would
    EXPECT_EQ(readLesson(errorFile().path(), {}, true).lesson->questions, QStringList{"F2.001"});
}

TEST_F(RunnerTest, ALessonFileCutAtAnyByteIsToldAndOpensNothing)
{
    writeLessonFile(LessonMode::Uebung, names(3), QStringLiteral("geheim"));
    // The whole file is kept so each shorter prefix can be written back in turn.
    const auto whole = readFile(m_program + "/LEKTION1.VEK");
    ASSERT_TRUE(whole);
    const QString damaged = QStringLiteral("Die Lektionsdatei LEKTION1.VEK ist unvollständig oder beschädigt und lässt "
                                           "sich nicht öffnen. Bitte wähle eine andere Lektion.");
    int failed = 0;
    for (qsizetype cut = 0; cut < whole->size(); ++cut) {
        ASSERT_TRUE(replaceFile(m_program + "/LEKTION1.VEK", whole->left(cut)));
        // A new prompt and a scripted password for every cut, because the lesson asks for its
        // password when the head survives.
        m_prompt = RecordingPrompt{};
        m_prompt.scriptInput(QStringLiteral("geheim"));
        m_windows.calls.clear();
        // Every prefix must end in one of three outcomes: Failed with the damaged-file message,
        // NoQuestions, or Started with one to three questions.
        const LessonRunner::Start started = m_runner.start();
        // Cut in the head: the pupil is told, and the grid opens nothing.
        // Cut among the questions: the questions before the cut stand (or
        // the lesson has none, and says so).
        if (started == LessonRunner::Start::Failed) {
            ++failed;
            EXPECT_EQ(m_prompt.texts(), QStringList{damaged}) << cut;
            // After a failed start the grid must open nothing.
            m_runner.click(0);
            EXPECT_TRUE(m_windows.calls.isEmpty()) << cut;
        } else if (started == LessonRunner::Start::NoQuestions) {
            EXPECT_EQ(m_prompt.texts(), QStringList{LessonRunner::noQuestionsMessage()}) << cut;
        } else {
            EXPECT_EQ(started, LessonRunner::Start::Started) << cut;
            EXPECT_GE(m_state.questionCount(), 1) << cut;
            EXPECT_LE(m_state.questionCount(), 3) << cut;
        }
    }
    // Most cuts land in the head, so more than 50 of them must fail.
    EXPECT_GT(failed, 50); // the head is most of the file
}

TEST_F(RunnerTest, NothingOutsideTheProgramFolderIsUsed)
{
    // A lesson whose question folder and pictures lead out of the program
    // folder, with a question file and pictures waiting there.
    writeLessonFile(LessonMode::Uebung, names(2));
    const QString outside = m_dir.path() + "/outside";
    QDir().mkpath(outside + "/Bilder");
    // Files that would be found if the runner followed paths leading out of the program folder.
    for (const char* f : {"F1.001", "F2.001", "RASTER.BMP", "VOLL.BMP"})
        replaceFile(outside + "/Bilder/" + f, "x");
    replaceFile(outside + "/SECRET.BMP", "x");
    // VOLL.BMP exists in L1, so the first case keeps it.
    replaceFile(m_program + "/L1/VOLL.BMP", "x");
    // VERWEIS looks like a folder inside the program folder but leads outside; the runner must
    // refuse it too.
    ASSERT_TRUE(QFile::link(outside + "/Bilder", m_program + "/VERWEIS"));

    struct Case {
        const char* folder;
        const char* fullPoints;
        const char* grid;
        bool started;
        const char* questionFolder; // after the start; "" for the program folder
        const char* fullPointsAfter;
    } cases[] = {
        {"L1", "VOLL.BMP", "", true, "L1\\", "VOLL.BMP"},
        {"L1", "..\\..\\outside\\SECRET.BMP", "", true, "L1\\", ""},
        {"..\\outside\\Bilder\\", "VOLL.BMP", "", true, "", ""},
        {"VERWEIS", "VOLL.BMP", "", true, "", ""},
        {"L1", "", "..\\..\\outside\\Bilder\\RASTER.BMP", false, "", ""},
    };
    for (const Case& c : cases) {
        // Starts from the stored lesson and changes only the folder and the two pictures for each
        // case.
        Lesson l = *readLesson(m_state.lessonFilePath, {}, true).lesson;
        l.questionFolder = QString::fromUtf8(c.folder);
        l.fullPointsPicture = QString::fromUtf8(c.fullPoints);
        l.gridPicture = QString::fromUtf8(c.grid);
        ASSERT_TRUE(replaceFile(m_program + "/LEKTION1.VEK", writeLesson(l)));
        m_prompt = RecordingPrompt{};
        const LessonRunner::Start started = m_runner.start();
        // Only the case with the grid picture outside fails, with the missing grid picture
        // message.
        EXPECT_EQ(started == LessonRunner::Start::Started, c.started) << c.folder << " " << c.grid;
        if (!c.started) {
            EXPECT_EQ(m_prompt.texts(), QStringList{LessonRunner::missingGridPictureMessage(l.gridPicture)});
            continue;
        }
        // A refused folder falls back to the program folder, upper-cased with a trailing
        // backslash; a kept one is appended to it.
        const QString expected = *c.questionFolder ? m_program + "\\" + QString::fromUtf8(c.questionFolder)
                                                   : (m_program + "\\").toUpper();
        EXPECT_EQ(m_state.lesson.questionFolder, expected) << c.folder;
        // A full points picture leading outside is cleared to empty.
        EXPECT_EQ(m_state.lesson.fullPointsPicture, QString::fromUtf8(c.fullPointsAfter)) << c.fullPoints;
    }

    // An error file whose stored folder leads out is repeated from the
    // program folder too.
    ASSERT_TRUE(errorFile().start({"Winkel", "Winkel messen", "Lena", outside + "\\Bilder\\", {}, {}}));
    // The error file stores a folder outside, and repeating it must still use the program folder.
    errorFile().add("F1.001");
    m_state.lessonFilePath = errorFile().path();
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    EXPECT_EQ(m_state.lesson.questionFolder, (m_program + "\\").toUpper());
}

TEST_F(RunnerTest, MissingQuestionFilesSwitchToTheProgramFolder)
{
    writeLessonFile(LessonMode::Uebung, names(1));
    // With the only question file gone, the runner switches the question folder to the program
    // folder.
    QFile::remove(m_program + "/L1/F1.001");
    ASSERT_EQ(m_runner.start(), LessonRunner::Start::Started);
    EXPECT_EQ(m_state.lesson.questionFolder, (m_program + "\\").toUpper());
}
