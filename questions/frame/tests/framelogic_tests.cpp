/*
 * Tests for the frame's pure helpers and their expected outputs. They cover number texts,
 * deduction prompts, charging of aids, the free-help threshold, picture sizing, points panel
 * texts, booking at completion, feedback choice and the word filter. Every test builds its own
 * ProgramState and RecordingPrompt. The completion and word-filter tests also write real files
 * into temporary folders.
 */
#include "errorfile.h"
#include "framelogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wk;

// Numbers use a comma and drop a leading zero. A blank stands where a minus sign would be, so "
// ,5" and "-,5" line up. The rounded form keeps at most two decimals: 2.456 becomes " 2,46".
TEST(NumberTexts, BlankCommaAndNoLeadingZero)
{
    struct Case {
        double value;
        const char* number;
        const char* rounded;
    } cases[] = {
        {2, " 2", " 2"}, {2.5, " 2,5", " 2,5"}, {0.5, " ,5", " ,5"}, {-0.5, "-,5", "-,5"},
        {0, " 0", " 0"}, {2.456, " 2,456", " 2,46"}, {10, " 10", " 10"}, {-3.25, "-3,25", "-3,25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::numberText(c.value), QString::fromUtf8(c.number)) << c.value;
        EXPECT_EQ(frame::roundedNumberText(c.value), QString::fromUtf8(c.rounded)) << c.value;
    }
}

// The tip prompt keeps the sign blank for whole and larger numbers, giving two blanks before "2".
// The value 0.5 comes out as "0,5" with a single blank. The viewer prompt never has the extra
// blank.
TEST(DeductionPrompt, AmountsForTipsAndViewers)
{
    EXPECT_EQ(frame::tipDeductionQuestion(2), QStringLiteral("Du akzeptierst einen Abzug von  2 P ?"));
    EXPECT_EQ(frame::tipDeductionQuestion(0.5), QStringLiteral("Du akzeptierst einen Abzug von 0,5 P ?"));
    EXPECT_EQ(frame::tipDeductionQuestion(2.456), QStringLiteral("Du akzeptierst einen Abzug von  2,46 P ?"));
    EXPECT_EQ(frame::viewerDeductionQuestion(2), QStringLiteral("Du akzeptierst einen Abzug von 2 P ?"));
    EXPECT_EQ(frame::viewerDeductionQuestion(0.25), QStringLiteral("Du akzeptierst einen Abzug von 0,25 P ?"));
}

// loadQuestion(4) starts the current question at 4 points. The first charge of 1 is accepted and
// leaves 3. The second charge is refused with the scripted "no" and returns false without
// deducting. A charge of 0 asks nothing, so only two prompts are recorded.
TEST(Aids, ChargedOnYesFreeWithoutPromptRefusedOnNo)
{
    ProgramState s;
    s.currentQuestion = 0;
    s.loadQuestion(4);
    RecordingPrompt prompt;
    prompt.scriptYesNo(true);
    prompt.scriptYesNo(false);
    EXPECT_TRUE(frame::chargeAid(s, prompt, 1, true));
    EXPECT_FALSE(frame::chargeAid(s, prompt, 1, false));
    EXPECT_TRUE(frame::chargeAid(s, prompt, 0, true)); // free: no question asked
    EXPECT_EQ(prompt.entries().size(), 2);
    EXPECT_EQ(s.questionPoints[0], 3);
    // The viewer is charged on every click.
    prompt.scriptYesNo(true);
    prompt.scriptYesNo(true);
    frame::chargeAid(s, prompt, 1, false);
    frame::chargeAid(s, prompt, 1, false);
    EXPECT_EQ(s.questionPoints[0], 1);
}

TEST(Aids, HelpTurnsFreeAtFiftyPercentOrBelow)
{
    struct Case {
        const char* name;
        int mode;
        double possible, earned;
        bool free;
    } cases[] = {
        {"first question: nothing possible yet", 1, 0, 0, false},
        {"exactly 50 %", 1, 4, 2, true},
        {"50.004 % rounds to 50", 2, 100000, 50004, true},
        {"50.01 %", 1, 10000, 5001, false},
        {"Test mode never", 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        ProgramState s;
        s.lesson.head.mode = Value::number(c.mode);
        s.possiblePoints = c.possible;
        s.earnedPoints = c.earned;
        EXPECT_EQ(frame::freeHelp(s), c.free) << c.name;
    }
}

// The expected sizes give these rules. An upright or square picture is scaled to a height of 3200:
// 1000x2000 becomes 1600x3200 and 500x500 becomes 3200x3200. A landscape picture up to 3600 wide
// keeps its size. A wider one is halved to 3600 wide. The scale multiplies the result, and 0
// counts as 1.
TEST(QuestionPicture, UprightGrowsWideShrinksScaleZeroIsOne)
{
    struct Case {
        const char* name;
        QSizeF loaded;
        double scale;
        QSizeF size;
    } cases[] = {
        {"small upright is enlarged", {1000, 2000}, 1, {1600, 3200}},
        {"square counts as upright", {500, 500}, 1, {3200, 3200}},
        {"narrow landscape keeps its size", {3000, 1500}, 1, {3000, 1500}},
        {"wide landscape shrinks", {7200, 3600}, 1, {3600, 1800}},
        {"scale 0 is 1", {1000, 2000}, 0, {1600, 3200}},
        {"scale 0.5", {1000, 2000}, 0.5, {800, 1600}},
    };
    for (const Case& c : cases) {
        const frame::PictureLayout layout = frame::questionPicture(c.loaded, c.scale);
        EXPECT_EQ(layout.size, c.size) << c.name;
        // The picture is right-aligned with a 240 margin in the 9600-wide window. The 1600-wide
        // picture sits at left 9600-1600-240 = 7760.
        EXPECT_EQ(layout.left, 9600 - c.size.width() - 240) << c.name;
    }
    // The question text is 9060 wide with no picture. With a picture it loses the picture width
    // plus 800: 9600-1600-800 = 7200.
    EXPECT_EQ(frame::questionTextWidth(std::nullopt), 9060);
    EXPECT_EQ(frame::questionTextWidth(1600.0), 9600 - 1600 - 800);
}

TEST(PointsPanel, PressedReleasedAndOpening)
{
    EXPECT_EQ(frame::pointsAtOpening(2), QStringLiteral(" 2 P"));
    EXPECT_EQ(frame::pointsReleased(2), QStringLiteral("2 P"));
    EXPECT_EQ(frame::pointsPressed(3), QStringLiteral("3 P"));
    EXPECT_EQ(frame::pointsPressed(0.5), QStringLiteral("0,5 P"));
    EXPECT_EQ(frame::pointsPressed(2.456), QStringLiteral("2,46 P"));
    // Pressed, 123.456 becomes "123,46", which is cut to four characters, "123,".
    EXPECT_EQ(frame::pointsPressed(123.456), QStringLiteral("123, P")); // cut to four characters
    // The type help title shows the question path in upper case.
    EXPECT_EQ(frame::typeHelpTitle("c:\\kurs\\f1.001"), QStringLiteral("Kleine Hilfe - Datei: C:\\KURS\\F1.001"));
}

TEST(Completion, BooksNoNegativePointsAndFeedsTheErrorFile)
{
    // WINKORA_DRIVES points drive letters at the temporary folder, so "C:\" and the error file
    // land inside it.
    QTemporaryDir drives;
    qputenv("WINKORA_DRIVES", drives.path().toUtf8());
    ProgramState s;
    s.workingFolder = QStringLiteral("C:\\");
    s.lesson.questions = {"A.001", "B.001"};
    ErrorFile errorFile(s.workingFolder);
    ASSERT_TRUE(errorFile.start({}));

    struct Case {
        const char* name;
        int mode;
        double full, left;
        double booked;
        bool errorLine;
    } cases[] = {
        {"all points", 1, 4, 4, 4, false},
        {"one tip taken", 1, 4, 3, 3, true},
        {"aids beyond the points", 2, 2, -1, 0, true},
        {"Test mode writes nothing", 0, 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Each case restarts the error file, so it holds at most the lines of that case.
        ASSERT_TRUE(errorFile.start({}));
        s.lesson.head.mode = Value::number(c.mode);
        s.earnedPoints = 0;
        // questionScored is cleared so that book() scores the same question again in each case.
        s.questionScored = {}; // each case books the question anew
        s.currentQuestion = 1;
        s.loadQuestion(c.full);
        // The deduction is full minus left. In the third case 2 - (-1) = 3 is taken from 2 points,
        // and booking clamps the result at 0.
        s.takeDeduction(c.full - c.left);
        Completion::book(s);
        EXPECT_EQ(s.earnedPoints, c.booked) << c.name;
        EXPECT_TRUE(Completion::feedErrorFile(s)) << c.name;
        const auto read = readLesson(errorFile.path(), {}, true);
        // The current question, index 1 or "B.001", is written to the error file only when points
        // were lost outside mode 0.
        EXPECT_EQ(read.lesson->questions, c.errorLine ? QStringList{"B.001"} : QStringList{}) << c.name;
    }
    qunsetenv("WINKORA_DRIVES");
}

// Each case names its caption, colour and text choice through chooseFeedback. Full points select
// the "alle" text, and any other score selects "sonst". The caption depends on whether the index
// is odd or even.
TEST(Feedback, ChosenByPointsAndIndex)
{
    const FeedbackCaptions c{"AllOdd", "AllEven", "NoneOdd", "NoneEven", "SomeOdd", "SomeEven"};
    struct Case {
        double points, full;
        int index;
        const char* caption;
        quint32 colour;
        const char* text;
    } cases[] = {
        {4, 4, 1, "AllOdd", 0xFF0000, "alle"},   {4, 4, 0, "AllEven", 0xFF0000, "alle"},
        {0, 4, 3, "NoneOdd", 0x0000FF, "sonst"}, {3, 4, 2, "SomeEven", 0x008000, "sonst"},
    };
    for (const Case& k : cases) {
        const Feedback f = chooseFeedback(k.points, k.full, k.index, c, "alle", "sonst");
        EXPECT_EQ(f.caption, QString::fromUtf8(k.caption));
        EXPECT_EQ(f.colour, k.colour);
        EXPECT_EQ(f.text, QString::fromUtf8(k.text));
    }
}

TEST(WordFilter, FirstEntryFoundIgnoringCaseWithItsTwoBoxes)
{
    QTemporaryDir folder;
    ProgramState s;
    s.programFolder = folder.path();
    // While zote.asc is missing, no text is rejected and nothing is prompted.
    RecordingPrompt prompt;
    // Nothing to filter while the list is missing.
    EXPECT_FALSE(frame::wordFilterRejects(s, prompt, QStringLiteral("Du Doofi")));
    EXPECT_TRUE(prompt.entries().isEmpty());

    QFile list(folder.filePath(QStringLiteral("zote.asc")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list holds "doof", a blank line, " dumm " with its blanks kept, and a final non-ASCII
    // entry.
    list.write("doof\r\n   \r\n dumm \r\nBl\xf6" "d\r\n");
    list.close();

    // A text is rejected by the first entry it contains, ignoring case. "Du DOOFI" contains
    // "doof". "dumm" alone lacks the blanks around it, so it is accepted. A blank line never
    // matches.
    struct Case {
        const char* text;
        const char* entry; // nullptr: accepted
    } cases[] = {
        {"Der Winkel ist spitz", nullptr},
        {"Du DOOFI", "doof"},
        {"dumm", nullptr}, // the entry demands its blanks
        {"ganz dumm gelaufen", " dumm "},
        {"so BLÖD", "Blöd"},
    };
    for (const Case& c : cases) {
        prompt.clear();
        const bool rejected = frame::wordFilterRejects(s, prompt, QString::fromUtf8(c.text));
        EXPECT_EQ(rejected, c.entry != nullptr) << c.text;
        if (!c.entry) {
            EXPECT_TRUE(prompt.entries().isEmpty()) << c.text;
            continue;
        }
        // A rejection always shows two boxes: a critical one naming the entry, then an information
        // box under the program title.
        ASSERT_EQ(prompt.entries().size(), 2) << c.text;
        const auto& first = prompt.entries()[0];
        EXPECT_EQ(first.text, QStringLiteral("Diese Teilantwort < ") + QString::fromUtf8(c.entry)
                                  + QStringLiteral(" > lässt zu wünschen übrig!"));
        EXPECT_EQ(first.icon, PromptIcon::Critical);
        EXPECT_EQ(first.title, QStringLiteral("Du kannst sicher nachdenklicher formulieren!"));
        const auto& second = prompt.entries()[1];
        EXPECT_EQ(second.text, QStringLiteral("Ich erlaube mir, deine Formulierung zu löschen ..."));
        EXPECT_EQ(second.icon, PromptIcon::Information);
        EXPECT_EQ(second.title, Prompt::programTitle());
    }
}
