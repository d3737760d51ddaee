/*
 * Holds the rules of the picture-matching question that do not depend on the window. These cover
 * which picture counts are valid, where columns and sources stand in twips, the fixed source order
 * for each arrangement number, which source lies in which target, and the scoring of one
 * submission. evaluatePictures reads a Placements filled by the window and updates the caller's
 * attempt counter and the current question's points in ProgramState. It talks to the pupil only
 * through Prompt.
 */
#include "pictureslogic.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"

#include <cmath>

namespace wk {

std::optional<int> pictureCount(const PicturesQuestion& q)
{
    // Only exactly 3, 4 or 5 pass; a fraction such as 3.5 fails all three equality tests and gives
    // nullopt.
    const double count = q.pictureCount.toNumber();
    if (count == 3 || count == 4 || count == 5)
        return static_cast<int>(count);
    return std::nullopt;
}

int columnGap(int count)
{
    constexpr double kWindowWidth = 9600;
    // Example for three columns: (9600 − 3·1590) / 4 = 4830 / 4 = 1207.5, which becomes 1208; for
    // four columns, 3240 / 5 = 648 exactly.
    const double gap = (kWindowWidth - count * kPictureSize) / (count + 1);
    return static_cast<int>(std::nearbyint(gap)); // the default rounding: halves to even
}

int columnLeft(int count, int column)
{
    // Five columns use fixed lefts 1680 apart, from 600 up to 7320. Fewer columns put one gap
    // before each column, so column 2 of three starts at 2·1208 + 1590 = 4006.
    if (count == 5)
        return 600 + 1680 * (column - 1);
    const int g = columnGap(count);
    return column * g + (column - 1) * kPictureSize;
}

int designSourceLeft(int source)
{
    return 960 + 1680 * (source - 1);
}

std::optional<std::array<int, 5>> arrangement(int count, int number)
{
    static constexpr int kThree[5][3] = {{3, 2, 1}, {1, 3, 2}, {2, 1, 3}, {1, 3, 2}, {3, 1, 2}};
    // Arrangement 4 of four pictures is our choice: 1, 4, 3, 2.
    static constexpr int kFour[5][4] = {{4, 3, 2, 1}, {4, 1, 3, 2}, {2, 4, 1, 3}, {2, 1, 4, 3}, {1, 4, 3, 2}};
    static constexpr int kFive[5][5] = {
        {3, 4, 2, 5, 1}, {4, 1, 3, 5, 2}, {2, 5, 4, 1, 3}, {2, 1, 5, 3, 4}, {5, 1, 4, 3, 2}};
    // Only a number outside 0..4 gives nullopt. Each of 0..4 picks one table row, whose entry c is
    // the source under column c + 1; for example, arrangement(4, 4) gives {1, 4, 3, 2, 0}. Slots
    // from count on stay 0.
    if (number < 0 || number > 4)
        return std::nullopt;
    std::array<int, 5> columns{};
    for (int c = 0; c < count; ++c)
        columns[c] = count == 3 ? kThree[number][c] : count == 4 ? kFour[number][c] : kFive[number][c];
    return columns;
}

bool Placements::drop(int source, int target)
{
    // Refuses a target outside 1..5, a filled target, a source outside 1..5, and a source already
    // lying in another target, so one source never occupies two frames. The range test runs before
    // holds, so source 0 is refused without a search.
    if (target < 1 || target > 5 || targets[target - 1] != 0 || source < 1 || source > 5 || holds(source))
        return false;
    targets[target - 1] = source;
    return true;
}

int Placements::takeBack(int target)
{
    if (target < 1 || target > 5)
        return 0;
    // An out-of-range target returns 0 just like an empty one, so the caller cannot tell the two
    // apart.
    const int source = targets[target - 1];
    targets[target - 1] = 0;
    return source;
}

bool Placements::holds(int source) const
{
    for (int s : targets) {
        if (s == source)
            return true;
    }
    return false;
}

QString picturesGiveUpQuestion()
{
    return QStringLiteral("Willst du tatsächlich aufgeben und die Punkte verschenken?");
}

QString picturesRetryMessage(int errors, double left)
{
    // Exactly one attempt left takes the singular wording; every other number, fractions included,
    // takes the plural sentence.
    if (left == 1)
        return QStringLiteral("Achtung,") + frame::numberText(errors)
            + QStringLiteral(" Fehler; überlege noch einmal! Du hast noch") + frame::numberText(left)
            + QStringLiteral(" Versuch. ");
    return QStringLiteral("Achtung,") + frame::numberText(errors) + QStringLiteral(" Fehler; überlege nochmal! ")
        + frame::numberText(left) + QStringLiteral(" Versuche sind noch übrig. ");
}

PicturesVerdict evaluatePictures(const PicturesQuestion& q, int count, const Placements& placements, int& attempts,
                                 ProgramState& state, Prompt& prompt)
{
    PicturesVerdict verdict;
    int hits = 0;
    int filled = 0;
    for (int k = 0; k < count; ++k) {
        // Target k + 1 counts as right only when it holds source k + 1. An empty target is neither
        // a hit nor filled, so it still counts as an error below.
        verdict.hits[k] = placements.targets[k] == k + 1;
        hits += verdict.hits[k] ? 1 : 0;
        filled += placements.targets[k] != 0 ? 1 : 0;
    }
    // The attempt is counted before the give-up check and withdrawn if the pupil answers No, so an
    // empty submission that is declined costs nothing and returns Step::Open.
    attempts += 1;
    double& points = state.questionPoints[state.currentQuestion];
    if (filled == 0) {
        if (!prompt.askYesNo(picturesGiveUpQuestion())) {
            attempts -= 1;
            return verdict;
        }
        points = 0;
        verdict.step = PicturesVerdict::Step::GaveUp;
        return verdict;
    }
    // Example: with three pictures, source 1 on target 1, a wrong source on target 2 and target 3
    // empty, there is one hit and 3 − 1 = 2 errors.
    verdict.errors = count - hits;
    const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
    const double allowed = q.attemptsAllowed.toNumber();
    // A retry needs all three: not test mode, errors left, and attempts still below the allowance.
    // With two allowed, the first graded submission (attempts = 1) retries with one left; with one
    // allowed, it goes straight to scoring.
    if (!test && verdict.errors > 0 && attempts < allowed) {
        prompt.message(picturesRetryMessage(verdict.errors, allowed - attempts), PromptIcon::Information);
        verdict.step = PicturesVerdict::Step::Retry;
        return verdict;
    }
    // The deduction is taken from the current points: 3 points with 2 errors at 1 each leaves 1.
    points -= verdict.errors * q.deductionPerWrongPicture;
    verdict.step = PicturesVerdict::Step::Completed;
    return verdict;
}

namespace picturestext {
QString typeHelp() { return QStringLiteral("Schiebe die Bilder in der unteren Reihe in die passenden leeren Rahmen."); }
QString workOrderButton() { return QStringLiteral("Arbeitsauftrag lesen"); }
QString topHover() { return QStringLiteral("Rechtsklick zoomt das Bild"); }
QString targetHover() { return QStringLiteral("Mit Mausklick löscht du ein Bild und schiebst es zurück."); }
QString sourceHover()
{
    return QStringLiteral("Dieses Bild musst du einem der leeren Rahmen zuordnen. Rechtsklick vergrößert.");
}
QString workOrderHover() { return QStringLiteral("Hier kannst du deinen Arbeitsauftrag erfahren."); }
} // namespace picturestext

} // namespace wk
