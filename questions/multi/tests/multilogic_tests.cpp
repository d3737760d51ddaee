/*
 * Unit tests for the rules in multilogic, run without any window: the Test-mode permutation,
 * scoring of single and repeated submissions, giving up, feedback selection and marking colours.
 * The Submissions helper keeps one ProgramState, RecordingPrompt and MultiAnswer across submits,
 * so attempts and question points carry over. Questions come from question() with 4 points, five
 * non-empty answers and a chosen deduction per error.
 */
#include "multilogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

using namespace wk;

namespace {

// The retry hint and both feedback texts are fixed so that messages and chosen texts can be
// compared word for word.
MultiQuestion question(std::array<int, 5> keys, double attempts, double perError = 1)
{
    MultiQuestion q;
    q.answers = {"a", "b", "c", "d", "e"};
    for (int k = 0; k < 5; ++k)
        q.keys[k] = Value::number(keys[k]);
    q.attemptsAllowed = attempts;
    q.points = 4;
    q.deductionPerError = perError;
    q.retryHint = QStringLiteral("Denk an die Grenzen.");
    q.feedbackNoErrors = QStringLiteral("ohne Fehler");
    q.feedbackWithErrors = QStringLiteral("mit Fehlern");
    return q;
}

struct Submissions {
    ProgramState state;
    RecordingPrompt prompt;
    MultiAnswer answer;

    // Mode 0 is Test mode; the tests expect points() to be 4, the question's points, after
    // loadQuestion(4).
    explicit Submissions(int mode)
    {
        state.lesson.head.mode = Value::number(mode);
        state.loadQuestion(4);
    }
    MultiVerdict submit(const MultiQuestion& q, std::array<bool, 5> ticked)
    {
        answer.ticked = ticked;
        return evaluateMulti(q, answer, state, prompt);
    }
    double points() const { return state.questionPoints[0]; }
};

} // namespace

TEST(MultipleChoice, TestPermutationIsFiveFourOneTwoThree)
{
    // Under the order 5, 4, 1, 2, 3 the keys of answers 1 and 5 move to positions 2 and 0, and the
    // empty fifth answer comes first.
    MultiQuestion q = question({1, 0, 0, 0, 1}, 1);
    q.answers = {"eins", "zwei", "drei", "vier", ""};
    permuteMultiForTest(q);
    EXPECT_EQ(q.answers, (std::array<QString, 5>{"", "vier", "eins", "zwei", "drei"}));
    EXPECT_EQ(q.keys[0].toNumber(), 1);
    EXPECT_EQ(q.keys[2].toNumber(), 1);
    EXPECT_EQ(q.keys[1].toNumber(), 0);
}

TEST(MultipleChoice, OneSubmissionEndsWithPartialCredit)
{
    struct Case {
        const char* name;
        int mode;
        double attempts;
        std::array<int, 5> keys;
        std::array<bool, 5> ticked;
        double perError;
        int errors;
        double points;
    } cases[] = {
        {"right at once", 1, 2, {1, 1, 0, 0, 0}, {true, true, false, false, false}, 1, 0, 4},
        {"two errors, one attempt", 1, 1, {1, 1, 0, 0, 0}, {true, false, true, false, false}, 1, 2, 2},
        {"five errors never below 0", 2, 1, {1, 1, 0, 0, 0}, {false, false, true, true, true}, 1, 5, 0},
        {"attempts 0 behaves like 1", 1, 0, {1, 0, 0, 0, 0}, {true, true, false, false, false}, 1.5, 1, 2.5},
        {"Test mode books at once", 0, 3, {1, 0, 0, 0, 0}, {true, true, false, false, false}, 1, 1, 3},
        {"hidden answer with key 1 is an error", 1, 1, {1, 0, 0, 0, 1}, {true, false, false, false, false}, 1, 1, 3},
        {"a key of 2 is an error either way", 1, 1, {1, 2, 0, 0, 0}, {true, true, false, false, false}, 1, 1, 3},
    };
    // Worked cases: two errors at 1 point leave 4 - 2 = 2, five errors would give -1 and end at 0,
    // 1.5 per error leaves 2.5, and a key of 2 is an error whether ticked or not. Every case ends
    // on its first submission without a message and leaves earnedPoints at 0, since evaluateMulti
    // does not book.
    for (const Case& c : cases) {
        Submissions run(c.mode);
        const MultiVerdict v = run.submit(question(c.keys, c.attempts, c.perError), c.ticked);
        EXPECT_EQ(v.step, MultiVerdict::Step::Completed) << c.name;
        EXPECT_EQ(v.errors, c.errors) << c.name;
        EXPECT_EQ(run.points(), c.points) << c.name;
        EXPECT_TRUE(run.prompt.texts().isEmpty()) << c.name;
        EXPECT_EQ(run.state.earnedPoints, 0) << c.name << ": the window books";
    }
}

TEST(MultipleChoice, RetriesTellErrorsAndAttemptsLeft)
{
    // With 3 attempts, the first two submissions have errors and get retry messages with 2 and
    // then 1 attempt left; the third, still with one error, ends the question at 4 - 1 = 3 points.
    const MultiQuestion q = question({1, 1, 0, 0, 0}, 3);
    Submissions run(1);
    EXPECT_EQ(run.submit(q, {true, false, true, false, false}).step, MultiVerdict::Step::Open);
    EXPECT_EQ(run.submit(q, {true, false, false, false, false}).step, MultiVerdict::Step::Open);
    const MultiVerdict last = run.submit(q, {true, false, false, false, false});
    EXPECT_EQ(last.step, MultiVerdict::Step::Completed);
    EXPECT_EQ(run.points(), 3);
    EXPECT_EQ(run.prompt.texts(),
              (QStringList{
                  "Achtung, 2 Fehler; überlege noch einmal! Du hast noch 2 Versuche. Denk an die Grenzen.",
                  "Achtung, 1 Fehler; überlege noch einmal! Du hast noch 1 Versuch. Denk an die Grenzen.",
              }));
    EXPECT_EQ(run.prompt.entries()[0].icon, PromptIcon::Information);
    EXPECT_EQ(run.prompt.entries()[1].icon, PromptIcon::Information);
}

TEST(MultipleChoice, NothingTickedAsksToGiveUp)
{
    const MultiQuestion q = question({1, 0, 0, 0, 0}, 2);
    Submissions run(1);
    // {} ticks no box. The unscripted prompt answers no, so the attempt is taken back and the
    // points stay at 4.
    EXPECT_EQ(run.submit(q, {}).step, MultiVerdict::Step::Open); // "Nein"
    EXPECT_EQ(run.answer.attempts, 0);
    EXPECT_EQ(run.points(), 4);
    run.prompt.scriptYesNo(true);
    EXPECT_EQ(run.submit(q, {}).step, MultiVerdict::Step::GaveUp);
    EXPECT_EQ(run.points(), 0);
    // Both submissions ask the same question, so the prompt records it twice.
    EXPECT_EQ(run.prompt.texts(), QStringList(2, "Willst du tatsächlich aufgeben und die Punkte verschenken?"));
}

TEST(MultipleChoice, FeedbackByPointsAndErrors)
{
    struct Case {
        const char* name;
        double points;
        int index;
        int errors;
        Feedback::Outcome outcome;
        const char* caption;
        quint32 colour;
        const char* text;
    } cases[] = {
        {"all points", 4, 1, 0, Feedback::Outcome::All, " Super!", 0xFF0000, "ohne Fehler"},
        {"all points, even index", 4, 2, 0, Feedback::Outcome::All, " Super!", 0xFF0000, "ohne Fehler"},
        {"some, odd index", 2, 1, 2, Feedback::Outcome::Some, "Hat doch einigermaßen geklappt ... ", 0x008000,
         "mit Fehlern"},
        {"some, even index", 2, 0, 2, Feedback::Outcome::Some, "Immerhin, wenn auch nicht alle Punkte  ... ",
         0x008000, "mit Fehlern"},
        {"some without errors (tips)", 3, 0, 0, Feedback::Outcome::Some,
         "Immerhin, wenn auch nicht alle Punkte  ... ", 0x008000, "ohne Fehler"},
        {"none", 0, 1, 5, Feedback::Outcome::None, "Schade!", 0x0000FF, "mit Fehlern"},
        {"none, right but the points went on aids", 0, 0, 0, Feedback::Outcome::None,
         "Richtig, aber leider hast du die Punkte verbraucht ...", 0x0000FF, "ohne Fehler"},
    };
    // In these cases the colour follows the outcome alone. For Some, the index picks the wording:
    // odd 1 gives "Hat doch einigermaßen geklappt ..." and even 0 gives "Immerhin ...". The text
    // follows only the error count, so a Some outcome reached through tips, with no errors, still
    // gets the no-error text.
    const MultiQuestion q = question({1, 0, 0, 0, 0}, 1);
    for (const Case& c : cases) {
        const Feedback f = multiFeedback(q, c.points, 4, c.index, c.errors);
        EXPECT_EQ(f.outcome, c.outcome) << c.name;
        EXPECT_EQ(f.caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(f.colour, c.colour) << c.name;
        EXPECT_EQ(f.text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(MultipleChoice, MarkingIsRedForKeyZeroOnly)
{
    // A key of 2 is marked like a key of 1, although countErrors counts it as an error either way;
    // only key 0 gives 0x0000FF.
    const MultiQuestion q = question({0, 1, 2, 0, 1}, 1);
    EXPECT_EQ(multiMarkColour(q, 0), 0x0000FFu);
    EXPECT_EQ(multiMarkColour(q, 1), 0xFF0000u);
    EXPECT_EQ(multiMarkColour(q, 2), 0xFF0000u);
    EXPECT_EQ(multiMarkColour(q, 3), 0x0000FFu);
}
