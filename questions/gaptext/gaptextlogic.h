#pragma once

#include "gaptextfile.h"

#include <array>
#include <optional>

namespace wk {

class ProgramState;
class Prompt;

// A selection in the gap text: start and length in characters.
struct GapSelection {
    int start = 0;
    int length = 0;
    bool operator==(const GapSelection&) const = default;
};

// What a double click selects in a plain edit box: the run of non-blank
// characters under the pointer and the blanks after it.
GapSelection wordAt(const QString& text, int position);

// The four rules that turn a double-click selection into a gap marker
// "[n]", or into nothing. locked tells whether the box ends up locked.
struct MarkedGap {
    GapSelection selection;
    bool locked = true;
};
MarkedGap adjustGapSelection(const QString& text, GapSelection selection);

// Digit key n: the first marker "[n]" still in the text.
std::optional<GapSelection> gapMarker(const QString& text, int digit);

// The gap a selection stands for: exactly "[n]" with n from 1 to 9.
std::optional<int> selectedGap(const QString& text, GapSelection selection);

// Markers still in the text: "[" with "]" two characters later.
int unfilledGaps(const QString& text);

// The gap text in the box: line ends as the box keeps them.
QString gapBoxText(const QString& fileText);

struct GapTextAnswer {
    std::array<QString, 9> entries; // panel text put into each gap
    std::array<GapSelection, 9> filled{}; // where each filled gap's entry stands in the text
    bool chosen = false;            // a choice panel was clicked
    QString currentText;            // the gap text as it stands now
    int attempts = 0;
};

// Puts a choice into gap n (1 to 9) at the selection, which holds its marker
// or its earlier entry; the places of the other entries follow.
void fillGap(GapTextAnswer& answer, GapSelection selection, int gap, const QString& choice);
// The filled gap whose entry the selection covers exactly, or that holds the
// position (a double click on an entry).
std::optional<int> filledGapAt(const GapTextAnswer& answer, GapSelection selection);
std::optional<int> filledGapHolding(const GapTextAnswer& answer, int position);

// The gap a digit key stands for, on the main keyboard with or without
// Shift: the shifted digits of a German keyboard count as their digit.
// 0 for any other key.
int gapDigitOf(int key, const QString& text, bool keypad);

struct GapTextVerdict {
    enum class Step { Open, Retry, Completed, GaveUp };
    Step step = Step::Open;
    int errors = 0;
};

// One submission: counts the attempt, asks the give-up question or shows
// the retry message, the Test message or the praise, and sets the question
// points when the question ends.
GapTextVerdict evaluateGapText(const GapTextQuestion& question, GapTextAnswer& answer, ProgramState& state,
                               Prompt& prompt);

QString gapTextGiveUpQuestion();
QString gapTextRetryMessage(int errors, int unfilled, double attemptsLeft);
QString gapTextPraise(int questionNumber);

// The two forms of the comparison view.
struct Comparison {
    QString heading;
    QString mine;     // left pane, red
    QString solution; // right pane, blue
};
// afterEvaluation: the heading lines of the evaluation, else those of a
// release on "Eingaben vergleichen".
Comparison compareTexts(int errors, const QString& solution, const QString& current, bool afterEvaluation);
Comparison compareEntries(int errors, const GapTextQuestion& question, const std::array<QString, 9>& entries);

// Font size 0 in the file stands for the design size.
double gapTextPointSize(int fileSize);

namespace gaptexttext {
QString typeHelp();
QString frameCaption();
QString textHover();
QString panelHover();
QString repeatHover();
QString startAgainQuestion();
QString testMessage();
} // namespace gaptexttext

} // namespace wk
