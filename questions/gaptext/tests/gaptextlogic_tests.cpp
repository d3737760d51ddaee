/*
 * Tests the gap-text functions without a window: the selection and marker rules on plain strings,
 * the retry and comparison texts, the font size, and evaluateGapText on a question with three
 * gaps. Each evaluation case builds its own Round with a ProgramState, a RecordingPrompt and a
 * GapTextAnswer, so prompts and points never carry over from one case to the next.
 */
#include "gaptextlogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

using namespace wk;

// Each case feeds wordAt's double-click selection into adjustGapSelection. A marker followed by a
// blank or a full stop stays selected and unlocked. A marker at the end or in quotes stays
// selected but locked. An ordinary word shrinks to length 0 at its start, for example {5, 0} for
// Seiten. [x] stays selected as well.
TEST(GapText, DoubleClickSelectsAMarkerOrNothing)
{
    struct Case {
        const char* name;
        const char* text;
        int clickAt;
        GapSelection selected;
        bool locked;
    } cases[] = {
        {"marker with a blank after it", "drei [1] und", 6, {5, 3}, false},
        {"marker before a full stop", "immer [2].", 7, {6, 3}, false},
        {"marker at the end", "heißt [4]", 7, {6, 3}, true},
        {"quoted marker, five characters", "ein \"[3]\" hier", 6, {5, 3}, true},
        {"quoted marker with a comma and blank", "ein \"[3]\", hier", 6, {5, 3}, true},
        {"an ordinary word is cleared", "drei Seiten und", 7, {5, 0}, true},
        {"a long word is cleared too", "Innenwinkelsumme ist", 3, {0, 0}, true},
        {"a marker that is not a digit can be selected", "das [x] hier", 5, {4, 3}, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const MarkedGap marked = adjustGapSelection(text, wordAt(text, c.clickAt));
        EXPECT_EQ(marked.selection, c.selected) << c.name;
        EXPECT_EQ(marked.locked, c.locked) << c.name;
    }
}

// In this text [1] stands at 4, [2] at 12, [x] at 24 and [0] at 28. selectedGap turns down [x],
// [0], a part of a marker and a place past the end. unfilledGaps still counts 5, because it looks
// only for "[" with "]" two characters later. gapBoxText turns both \r\n and a lone \r into \n.
TEST(GapText, MarkersByDigitAndSelection)
{
    const QString text = QStringLiteral("Ein [1] hat [2] und [1] [x] [0]");
    EXPECT_EQ(gapMarker(text, 1), (GapSelection{4, 3}));
    EXPECT_EQ(gapMarker(text, 2), (GapSelection{12, 3}));
    EXPECT_FALSE(gapMarker(text, 3));
    EXPECT_EQ(selectedGap(text, {4, 3}), 1);
    EXPECT_FALSE(selectedGap(text, {4, 2}));   // not the whole marker
    EXPECT_FALSE(selectedGap(text, {24, 3}));  // [x]
    EXPECT_FALSE(selectedGap(text, {28, 3}));  // [0]
    EXPECT_FALSE(selectedGap(text, {30, 3}));  // past the end
    EXPECT_EQ(unfilledGaps(text), 5);
    EXPECT_EQ(gapBoxText(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nb\nc"));
}

// The message counts errors minus unfilled as Fehler, so {3, 1} reads "2 Fehler" and "1 Lücke".
// One unfilled gap, and a single attempt left, each take their own wording, and every text is
// matched character for character.
TEST(GapText, RetryMessages)
{
    struct Case {
        int errors;
        int unfilled;
        double left;
        const char* text;
    } cases[] = {
        {2, 0, 2, "Achtung, 2 Fehler; denke noch einmal nach. Du hast noch 2 Versuche."},
        {3, 1, 2, "Achtung, 2 Fehler; 1 Lücke wurde nicht bearbeitet. Probiere es noch einmal. Du hast noch 2 Versuche."},
        {3, 2, 3, "Achtung, 1 Fehler; 2 Lücken wurden nicht bearbeitet. Versuche es noch einmal.Du hast noch 3 Versuche."},
        {1, 0, 1, "Achtung, 1 Fehler; denke noch einmal nach. Du hast noch 1 Versuch."},
        {2, 1, 1, "Achtung, 1 Fehler. Eine Lücke wurde nicht bearbeitet. Versuche es noch einmal. Du hast nur noch einen "
                  "Versuch."},
        {4, 4, 1, "Achtung, 0 Fehler; 4 Lücken wurden nicht bearbeitet. Probiere es noch einmal. Du hast nur noch einen "
                  "Versuch."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gapTextRetryMessage(c.errors, c.unfilled, c.left), QString::fromUtf8(c.text));
}

namespace {

// Three gaps with the solutions Seiten, 180° and Hypotenuse, plus a fourth panel choice. The
// question has 6 points, loses 1.5 per wrong gap and allows 2 attempts.
GapTextQuestion question()
{
    GapTextQuestion q;
    q.gapText = QStringLiteral("Ein Dreieck hat drei [1]. Die Winkelsumme ist [2]. [3] heißt die längste Seite.");
    q.solutionText = QStringLiteral("Ein Dreieck hat drei Seiten. Die Winkelsumme ist 180°. Hypotenuse heißt ...");
    q.gaps[0] = {QStringLiteral("Seiten"), QStringLiteral("Seiten")};
    q.gaps[1] = {QStringLiteral("360°"), QStringLiteral("180°")};
    q.gaps[2] = {QStringLiteral("180°"), QStringLiteral("Hypotenuse")};
    q.gaps[3] = {QStringLiteral("Hypotenuse"), QString()};
    q.gapCount = Value::number(3);
    q.points = Value::number(6);
    q.deductionPerWrongGap = 1.5;
    q.attemptsAllowed = Value::number(2);
    return q;
}

// One evaluation setting: a lesson mode, a list of index + 1 questions, and the current question
// set to index. The praise differs between index 0 and index 1.
struct Round {
    ProgramState state;
    RecordingPrompt prompt;
    GapTextAnswer answer;
    Round(int mode, int index)
    {
        state.lesson.head.mode = Value::number(mode);
        state.lesson.questions = QStringList(index + 1, QStringLiteral("F.006"));
        state.currentQuestion = index;
        state.loadQuestion(6);
    }
    double points() const { return state.questionPoints[state.currentQuestion]; }
};

} // namespace

// Entries go into the first three gaps, and chosen is set so that no give-up question comes. With
// 360° wrong and gap 3 empty there are 2 errors, and the "[3]" left in currentText is the unfilled
// one. In mode 1 this first attempt retries and the points stay at 6. In mode 0 it ends at once
// with 6 - 2 × 1.5 = 3.
TEST(GapText, Evaluation)
{
    struct Case {
        const char* name;
        int mode;
        int index;
        std::array<QString, 3> entries;
        const char* current;
        GapTextVerdict::Step step;
        int errors;
        double points;
        const char* message;
    } cases[] = {
        {"all right, question 2", 1, 1, {"Seiten", "180°", "Hypotenuse"}, "x", GapTextVerdict::Step::Completed, 0, 6,
         "Bravo, alles ist richtig!"},
        {"all right, question 1", 1, 0, {"Seiten", "180°", "Hypotenuse"}, "x", GapTextVerdict::Step::Completed, 0, 6,
         "Super, alle Ergänzungen stimmen!"},
        {"one wrong, one unfilled: retry", 1, 0, {"Seiten", "360°", ""}, "[3]", GapTextVerdict::Step::Retry, 2, 6,
         "Achtung, 1 Fehler. Eine Lücke wurde nicht bearbeitet. Versuche es noch einmal. Du hast nur noch einen "
         "Versuch."},
        {"Test mode: final at once", 0, 0, {"Seiten", "360°", ""}, "[3]", GapTextVerdict::Step::Completed, 2, 3,
         "Keine Antwort im Test. Bitte Ok-Knopf drücken!"},
    };
    for (const Case& c : cases) {
        Round run(c.mode, c.index);
        run.answer.chosen = true;
        for (int n = 0; n < 3; ++n)
            run.answer.entries[n] = c.entries[n];
        run.answer.currentText = QString::fromUtf8(c.current);
        const GapTextVerdict v = evaluateGapText(question(), run.answer, run.state, run.prompt);
        EXPECT_EQ(v.step, c.step) << c.name;
        EXPECT_EQ(v.errors, c.errors) << c.name;
        EXPECT_EQ(run.points(), c.points) << c.name;
        EXPECT_EQ(run.prompt.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
}

// attempts starts at 1, so this submission is the last of 2. Nothing is filled, which gives 3
// errors and 6 - 3 × 1.5 = 1.5 points, and no prompt shows.
TEST(GapText, FinalWithErrorsLosesPerGap)
{
    Round run(1, 0);
    run.answer.chosen = true; // a panel was clicked, nothing filled
    run.answer.currentText = question().gapText;
    run.answer.attempts = 1;
    const GapTextVerdict v = evaluateGapText(question(), run.answer, run.state, run.prompt);
    EXPECT_EQ(v.step, GapTextVerdict::Step::Completed);
    EXPECT_EQ(v.errors, 3);
    EXPECT_EQ(run.points(), 1.5);
    EXPECT_TRUE(run.prompt.texts().isEmpty()); // the comparison view tells
}

// With chosen false and no scripted Yes, the submission asks the give-up question, stays Open and
// counts no attempt. With Yes the question is given up and scores 0 points.
TEST(GapText, GivingUpOnlyWithoutAnyPanelClick)
{
    Round run(1, 0);
    EXPECT_EQ(evaluateGapText(question(), run.answer, run.state, run.prompt).step, GapTextVerdict::Step::Open);
    EXPECT_EQ(run.answer.attempts, 0);
    EXPECT_EQ(run.prompt.texts(), QStringList{"Du hast noch gar keine Lücken ausgefüllt. Willst du die Punkte "
                                              "tatsächlich verschenken?"});
    run.prompt.scriptYesNo(true);
    EXPECT_EQ(evaluateGapText(question(), run.answer, run.state, run.prompt).step, GapTextVerdict::Step::GaveUp);
    EXPECT_EQ(run.points(), 0);
}

// The pane headings stand after blanks: 22 and 23 after an evaluation, 25 and 27 on release, with
// lines joined by \r\n. compareEntries lists each gap as "n: entry" and shows an empty entry as
// "Keine Eingabe".
TEST(GapText, ComparisonViewForms)
{
    const Comparison after = compareTexts(2, QStringLiteral("Lösung"), QStringLiteral("Mein [2]"), true);
    EXPECT_EQ(after.heading, QStringLiteral("Du hast 2 Fehler gemacht. Vergleiche bitte die Texte."));
    EXPECT_EQ(after.solution, QString(22, u' ') + QStringLiteral("L ö s u n g\r\nLösung"));
    EXPECT_EQ(after.mine, QString(23, u' ') + QStringLiteral("D e i n  T e x t\r\nMein [2]"));
    const Comparison released = compareTexts(2, QStringLiteral("Lösung"), QStringLiteral("Mein [2]"), false);
    EXPECT_EQ(released.solution, QString(25, u' ') + QStringLiteral("L ö s u n g\r\nLösung"));
    EXPECT_EQ(released.mine, QString(27, u' ') + QStringLiteral("D e i n  T e x t\r\nMein [2]"));

    const Comparison entries = compareEntries(2, question(), {"Seiten", "360°", ""});
    EXPECT_EQ(entries.heading, QStringLiteral("Du hast 2 Fehler gemacht. Vergleiche bitte die Eingaben."));
    EXPECT_EQ(entries.solution, QStringLiteral("Richtige Eingaben\r\n\r\n1: Seiten\r\n2: 180°\r\n3: Hypotenuse"));
    EXPECT_EQ(entries.mine, QStringLiteral("Deine Eingaben\r\n\r\n1: Seiten\r\n2: 360°\r\n3: Keine Eingabe"));
}

// Size 0 maps to the design size 13.5, and 10 passes through unchanged.
TEST(GapText, FontSizeZeroIsTheDesignSize)
{
    EXPECT_EQ(gapTextPointSize(0), 13.5);
    EXPECT_EQ(gapTextPointSize(10), 10);
}
