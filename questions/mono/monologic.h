#pragma once

#include "monofile.h"

#include <optional>

namespace wk {

class ProgramState;
class Prompt;

// In Test mode (with the lesson's answer order switch at 0) the answers
// stand in the order 5, 1, 4, 2, 3, keys moving with them.
void permuteForTest(MonoQuestion& question);

struct MonoAnswer {
    std::optional<int> selected; // position 0..4
    int attempts = 0;
};

struct MonoVerdict {
    enum class Step { Open, Completed, GaveUp };
    Step step = Step::Open;
    int rightPosition = -1; // the last position whose key is 1, -1 for none
    bool right = false;
};

// One submission: counts the attempt, asks the give-up question or the
// retry message through the prompt, and sets the question points of the
// program state when the question ends.
MonoVerdict evaluateMono(const MonoQuestion& question, MonoAnswer& answer, ProgramState& state, Prompt& prompt);

QString monoGiveUpQuestion();
QString monoRetryMessage(int nextAttempt);

} // namespace wk
