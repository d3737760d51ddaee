#pragma once

#include "picturesfile.h"

#include <array>
#include <optional>

namespace wk {

class ProgramState;
class Prompt;

// Three, four or five columns; any other count cannot be shown.
std::optional<int> pictureCount(const PicturesQuestion& question);

// Left edge of column k (1..count) in twips: the design places five
// columns, fewer are spread evenly over the window.
int columnLeft(int count, int column);
// Gap between the columns of three or four (halves rounded to even).
int columnGap(int count);

// Which source stands under columns 1..count; nullopt when the arrangement
// number leaves the sources at their design places.
std::optional<std::array<int, 5>> arrangement(int count, int number);
inline constexpr int kPictureSize = 1590;
inline constexpr int kSourceSize = 990;
// Design lefts of the sources, used without an arrangement.
int designSourceLeft(int source);

// Placing: target k (1..5) holds the number of a source, 0 when empty.
struct Placements {
    std::array<int, 5> targets{};
    // Drops source s on target k; false (nothing changes) when k is full.
    bool drop(int source, int target);
    // Empties target k; the source it held (0 when it was empty).
    int takeBack(int target);
    bool holds(int source) const;
};

struct PicturesVerdict {
    enum class Step { Open, Retry, Completed, GaveUp };
    Step step = Step::Open;
    std::array<bool, 5> hits{};
    int errors = 0;
};

// One submission: counts the attempt, asks the give-up question or shows
// the retry message, and sets the question points when the question ends.
PicturesVerdict evaluatePictures(const PicturesQuestion& question, int count, const Placements& placements,
                                 int& attempts, ProgramState& state, Prompt& prompt);

QString picturesGiveUpQuestion();
QString picturesRetryMessage(int errors, double attemptsLeft);

namespace picturestext {
QString typeHelp();
QString workOrderButton();
QString topHover();
QString targetHover();
QString sourceHover();
QString workOrderHover();
} // namespace picturestext

} // namespace wk
