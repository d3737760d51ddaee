/*
 * Unit tests for evaluateMono and permuteForTest, run without any window. Each test builds a
 * five-answer MonoQuestion and sends chosen answers through a Submissions helper. That helper
 * keeps one ProgramState, one RecordingPrompt and one MonoAnswer across calls, so attempt counts
 * and question points carry from one submit to the next. The prompt records every message, and a
 * test scripts its yes/no reply only where it needs "yes".
 */
#include "monologic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

using namespace wk;

namespace {

// Only the keys and the attempts vary between tests; the answer texts "a" to "e" are all non-empty
// and the question is worth 4 points.
MonoQuestion question(std::array<int, 5> keys, double attempts)
{
    MonoQuestion q;
    q.answers = {"a", "b", "c", "d", "e"};
    q.keys = keys;
    q.attemptsAllowed = attempts;
    q.points = 4;
    return q;
}

struct Submissions {
    ProgramState state;
    RecordingPrompt prompt;
    MonoAnswer answer;

    // Mode 0 is the lesson's Test mode in these tests, while 1 and 2 are not; the tests expect
    // questionPoints[0] to be 4 after loadQuestion(4).
    explicit Submissions(int mode)
    {
        state.lesson.head.mode = Value::number(mode);
        state.loadQuestion(4);
    }
    MonoVerdict submit(const MonoQuestion& q, std::optional<int> selected)
    {
        answer.selected = selected;
        return evaluateMono(q, answer, state, prompt);
    }
};

} // namespace

TEST(MonoChoice, TestPermutationIsFiveOneFourTwoThree)
{
    MonoQuestion q = question({0, 0, 0, 1, 0}, 1);
    q.answers = {"eins", "zwei", "drei", "", ""};
    // Under the order 5, 1, 4, 2, 3 the key 1 on the fourth answer moves to the third position,
    // and the two empty answers land first and third.
    permuteForTest(q);
    EXPECT_EQ(q.answers, (std::array<QString, 5>{"", "eins", "", "zwei", "drei"}));
    EXPECT_EQ(q.keys, (std::array<int, 5>{0, 0, 1, 0, 0}));
}

TEST(MonoChoice, RetriesUntilTheAttemptsAreUsed)
{
    const MonoQuestion q = question({0, 1, 0, 0, 0}, 3);
    Submissions run(1);
    // With the right answer at position 1 and three attempts, each of the first two wrong choices
    // leaves the question open with a retry message. The third wrong choice ends it with 0 points
    // and reports where the right answer stood.
    EXPECT_EQ(run.submit(q, 0).step, MonoVerdict::Step::Open);
    EXPECT_EQ(run.submit(q, 2).step, MonoVerdict::Step::Open);
    const MonoVerdict last = run.submit(q, 3);
    EXPECT_EQ(last.step, MonoVerdict::Step::Completed);
    EXPECT_FALSE(last.right);
    EXPECT_EQ(last.rightPosition, 1);
    EXPECT_EQ(run.state.questionPoints[0], 0);
    EXPECT_EQ(run.prompt.texts(), (QStringList{" 2. Versuch, probiere es noch einmal", " 3. Versuch, probiere es noch einmal"}));
    EXPECT_EQ(run.prompt.entries()[0].icon, PromptIcon::Information);
}

TEST(MonoChoice, OneSubmissionEndsTheQuestion)
{
    struct Case {
        const char* name;
        int mode;
        double attempts;
        int selected;
        bool right;
        double points;
    } cases[] = {
        {"attempts 0 behaves like 1", 1, 0, 0, false, 0},
        {"attempts 1", 2, 1, 4, false, 0},
        {"Test mode: first submission", 0, 5, 0, false, 0},
        {"right at once", 1, 3, 1, true, 4},
    };
    // Each case ends on its first submission without a message: attempts 0 counts as 1, Test mode
    // ignores the attempts allowed, and a right answer ends at once with all 4 points.
    for (const Case& c : cases) {
        Submissions run(c.mode);
        const MonoVerdict v = run.submit(question({0, 1, 0, 0, 0}, c.attempts), c.selected);
        EXPECT_EQ(v.step, MonoVerdict::Step::Completed) << c.name;
        EXPECT_EQ(v.right, c.right) << c.name;
        EXPECT_EQ(run.state.questionPoints[0], c.points) << c.name;
        EXPECT_TRUE(run.prompt.texts().isEmpty()) << c.name;
    }
}

TEST(MonoChoice, NothingSelectedAsksToGiveUp)
{
    const MonoQuestion q = question({1, 0, 0, 0, 0}, 2);
    Submissions run(1);
    // Without a scripted reply the prompt answers no, so the question stays open, the attempt is
    // not counted and the points stay at 4.
    EXPECT_EQ(run.submit(q, std::nullopt).step, MonoVerdict::Step::Open); // "Nein"
    EXPECT_EQ(run.answer.attempts, 0);
    EXPECT_EQ(run.state.questionPoints[0], 4);
    run.prompt.scriptYesNo(true);
    EXPECT_EQ(run.submit(q, std::nullopt).step, MonoVerdict::Step::GaveUp);
    EXPECT_EQ(run.state.questionPoints[0], 0);
    EXPECT_EQ(run.prompt.texts().first(), QStringLiteral("Willst du tatsächlich aufgeben und die Punkte verschenken?"));
}

TEST(MonoChoice, KeysWithoutARightAnswerOrWithTwo)
{
    Submissions none(1);
    // With no key at 1 nothing can be right and rightPosition is -1; with keys at 0 and 2 the test
    // expects position 2 to be reported.
    const MonoVerdict v = none.submit(question({0, 0, 0, 0, 0}, 1), 2);
    EXPECT_FALSE(v.right);
    EXPECT_EQ(v.rightPosition, -1);
    Submissions two(1);
    const MonoVerdict w = two.submit(question({1, 0, 1, 0, 0}, 1), 2);
    EXPECT_FALSE(w.right); // two right keys can never both be chosen
    EXPECT_EQ(w.rightPosition, 2);
}
