#pragma once

#include "framelogic.h"
#include "multifile.h"

#include <array>

namespace wk {

class ProgramState;
class Prompt;

// In Test mode (with the lesson's answer order switch at 0) the answers
// stand in the order 5, 4, 1, 2, 3, keys moving with them.
void permuteMultiForTest(MultiQuestion& question);

struct MultiAnswer {
    std::array<bool, 5> ticked{};
    int attempts = 0;
};

struct MultiVerdict {
    enum class Step { Open, Completed, GaveUp };
    Step step = Step::Open;
    int errors = 0; // of this submission
};

// Boxes whose tick differs from the key; hidden answers count with an
// unticked box.
int countErrors(const MultiQuestion& question, const std::array<bool, 5>& ticked);

// One submission: counts the attempt, asks the give-up question or tells
// the errors and the attempts left, and when the question ends takes the
// deduction for every error from the question points (never below 0). The
// window books them with the completion.
MultiVerdict evaluateMulti(const MultiQuestion& question, MultiAnswer& answer, ProgramState& state, Prompt& prompt);

QString multiGiveUpQuestion();
QString multiRetryMessage(int errors, int attemptsLeft, const QString& hint);

// The feedback window after the question ended: caption, colour and text
// by the points left and whether the last submission had errors.
Feedback multiFeedback(const MultiQuestion& question, double questionPoints, double fullPoints, int questionIndex,
                       int errors);

// Marking colour of an answer text: red for key 0, blue otherwise.
quint32 multiMarkColour(const MultiQuestion& question, int position);

} // namespace wk
