/*
 * Unit tests for the picture placement logic: the table of source orders for each picture count
 * and arrangement number, the column positions across the window, the check on the picture count,
 * dropping pictures onto targets and taking them back, and the scoring of a submitted placement.
 * The evaluation tests run evaluatePictures through the Round helper. Round owns a program state,
 * a recording prompt and the question, and it keeps the attempt counter across submits, so a later
 * submit in the same round sees what earlier ones counted.
 */
#include "pictureslogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

using namespace wk;

TEST(Pictures, ArrangementTable)
{
    // With three or four pictures, the brace list fills only the leading entries of sources, so
    // the unused tail stays zero.
    struct Case {
        int count;
        int number;
        std::array<int, 5> sources;
    } cases[] = {
        {3, 0, {3, 2, 1}}, {3, 1, {1, 3, 2}}, {3, 2, {2, 1, 3}}, {3, 3, {1, 3, 2}}, {3, 4, {3, 1, 2}},
        {4, 0, {4, 3, 2, 1}}, {4, 1, {4, 1, 3, 2}}, {4, 2, {2, 4, 1, 3}}, {4, 3, {2, 1, 4, 3}},
        {4, 4, {1, 4, 3, 2}}, // our choice where the design leaves it open
        {5, 0, {3, 4, 2, 5, 1}}, {5, 1, {4, 1, 3, 5, 2}}, {5, 2, {2, 5, 4, 1, 3}}, {5, 3, {2, 1, 5, 3, 4}},
        {5, 4, {5, 1, 4, 3, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangement(c.count, c.number), c.sources) << c.count << " pictures, arrangement " << c.number;
    // Arrangement numbers outside 0..4 give no table, so the optional result tests false.
    EXPECT_FALSE(arrangement(4, 5));
    EXPECT_FALSE(arrangement(3, -1));
}

TEST(Pictures, ColumnsSpreadOverTheWindow)
{
    // The expected gaps fit (9600 − count·1590)/(count + 1): four columns give 3240/5 = 648, and
    // three give 4830/4 = 1207.5.
    EXPECT_EQ(columnGap(4), 648);
    EXPECT_EQ(columnGap(3), 1208); // 1207.5, the half to the even number
    // In a gap-based row, column k starts after k gaps and k − 1 column widths of 1590.
    EXPECT_EQ(columnLeft(4, 1), 648);
    EXPECT_EQ(columnLeft(4, 4), 4 * 648 + 3 * 1590);
    EXPECT_EQ(columnLeft(3, 2), 2 * 1208 + 1590);
    // Five columns are checked against the fixed edges 600 and 7320 rather than against the gap
    // formula.
    EXPECT_EQ(columnLeft(5, 1), 600);
    EXPECT_EQ(columnLeft(5, 5), 7320);
    EXPECT_EQ(designSourceLeft(3), 4320);

    PicturesQuestion q;
    // Two, six, a fraction and zero all leave the count empty; 4 is a count that the arrangement
    // table covers.
    for (double n : {2.0, 6.0, 3.5, 0.0})
    {
        q.pictureCount = Value::number(n);
        EXPECT_FALSE(pictureCount(q)) << n;
    }
    q.pictureCount = Value::number(4);
    EXPECT_EQ(pictureCount(q), 4);
}

TEST(Pictures, PlacingAndTakingBack)
{
    Placements p;
    // drop(source, target) stores the source number at targets[target − 1] and refuses a target
    // that already holds one.
    EXPECT_TRUE(p.drop(3, 1));
    EXPECT_FALSE(p.drop(2, 1)); // occupied: nothing changes
    EXPECT_EQ(p.targets[0], 3);
    EXPECT_TRUE(p.drop(2, 2));
    // takeBack returns the source that sat on the target and frees the target, so target 1 accepts
    // source 1 again afterwards.
    EXPECT_EQ(p.takeBack(1), 3);
    EXPECT_EQ(p.takeBack(1), 0); // already empty
    EXPECT_TRUE(p.drop(1, 1));
    EXPECT_EQ(p.targets, (std::array<int, 5>{1, 2, 0, 0, 0}));
}

namespace {
struct Round {
    ProgramState state;
    RecordingPrompt prompt;
    PicturesQuestion question;
    int attempts = 0;
    // Mode 1 lets a wrong answer be retried while attempts remain, and mode 0 finishes at once;
    // every deduction is 2 points per wrong picture.
    explicit Round(int mode, double allowed)
    {
        state.lesson.head.mode = Value::number(mode);
        state.loadQuestion(6);
        question.attemptsAllowed = Value::number(allowed);
        question.deductionPerWrongPicture = 2;
    }
    // Each submit evaluates three pictures and shares the attempts counter with earlier submits of
    // the same round.
    PicturesVerdict submit(std::array<int, 5> targets)
    {
        Placements p;
        p.targets = targets;
        return evaluatePictures(question, 3, p, attempts, state, prompt);
    }
};
} // namespace

TEST(Pictures, Evaluation)
{
    // Empty targets count as errors, so {3, 0, 0} gives three. A final verdict deducts 2 per
    // error, e.g. 6 becomes 4 for one error. A retry leaves the 6 and shows one prompt, while a
    // final verdict shows none.
    struct Case {
        const char* name;
        int mode;
        double allowed;
        std::array<int, 5> targets;
        PicturesVerdict::Step step;
        int errors;
        double points;
        const char* message;
    } cases[] = {
        {"all right", 1, 1, {1, 2, 3, 0, 0}, PicturesVerdict::Step::Completed, 0, 6, nullptr},
        {"two right, one empty, final", 1, 1, {1, 2, 0, 0, 0}, PicturesVerdict::Step::Completed, 1, 4, nullptr},
        {"one attempt left", 1, 2, {2, 1, 3, 0, 0}, PicturesVerdict::Step::Retry, 2, 6,
         "Achtung, 2 Fehler; überlege noch einmal! Du hast noch 1 Versuch. "},
        {"more attempts left", 1, 3, {3, 0, 0, 0, 0}, PicturesVerdict::Step::Retry, 3, 6,
         "Achtung, 3 Fehler; überlege nochmal!  2 Versuche sind noch übrig. "},
        {"Test mode: final at once", 0, 3, {3, 2, 1, 0, 0}, PicturesVerdict::Step::Completed, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        Round run(c.mode, c.allowed);
        const PicturesVerdict v = run.submit(c.targets);
        EXPECT_EQ(v.step, c.step) << c.name;
        EXPECT_EQ(v.errors, c.errors) << c.name;
        EXPECT_EQ(run.state.questionPoints[0], c.points) << c.name;
        EXPECT_EQ(run.prompt.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{})
            << c.name;
    }
}

TEST(Pictures, GivingUpWhenNothingIsPlaced)
{
    Round run(1, 2);
    // An empty placement is not counted as an attempt; it asks whether to give up, and the
    // scripted yes makes the next empty submit give up with zero points.
    EXPECT_EQ(run.submit({}).step, PicturesVerdict::Step::Open);
    EXPECT_EQ(run.attempts, 0);
    EXPECT_EQ(run.prompt.texts(), QStringList{"Willst du tatsächlich aufgeben und die Punkte verschenken?"});
    run.prompt.scriptYesNo(true);
    EXPECT_EQ(run.submit({}).step, PicturesVerdict::Step::GaveUp);
    EXPECT_EQ(run.state.questionPoints[0], 0);
}
