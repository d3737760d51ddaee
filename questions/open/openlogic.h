#pragma once

#include "openfile.h"

#include <functional>
#include <optional>
#include <utility>

namespace wk {

class ProgramState;
class Prompt;

// What `lblFeedback` shows: the evaluation changes it step by step.
struct FeedbackLabel {
    QString text;
    quint32 colour = 0; // &H00BBGGRR&
    bool shown = false; // with the teacher picture beside it
};

// The state of one submission of an open answer, and of the window between
// submissions (attempts, comparison mode in use, the feedback label).
struct OpenSubmission {
    QString boxText;    // the text of the answer box as submitted
    int attempts = 0;
    double modeInUse = 0;
    FeedbackLabel feedback;
    // Told at once when the feedback label changed, so that the pupil sees
    // it behind the message that may follow.
    std::function<void()> feedbackChanged;
};

struct OpenVerdict {
    enum class Step { Open, Completed, GaveUp, Fallback };
    Step step = Step::Open;
    bool right = false;
    bool excluded = false;
};

namespace openq {

inline constexpr int kMaxAnswerLength = 240;

// Comparison modes 1 equal, 2 equal ignoring case, 3 contains, 4 contains
// ignoring case; any other mode matches nothing.
bool matches(const QString& answer, const QString& expected, double mode);
// Only the digits and decimal marks of the answer, a comma turned into a
// point, so "3,14" reads 3.14 like "3.14".
QString digitsAndPoints(const QString& answer);
// The leading decimal number with a point as decimal mark, 0 for none.
double leadingNumber(const QString& text);

// One submission of the answer box; the prompt shows every message, the
// question points of the state are set when the question ends (the window
// books them).
OpenVerdict evaluate(const OpenQuestion& question, OpenSubmission& submission, ProgramState& state, Prompt& prompt);

// The fallback choice: the option picked (none is wrong). The possible
// points grow by the fallback points; a right choice earns them.
struct FallbackVerdict {
    bool right = false;
};
FallbackVerdict evaluateFallback(const OpenQuestion& question, std::optional<int> selected, ProgramState& state,
                                 Prompt& prompt);
quint32 fallbackMarkColour(const OpenQuestion& question, int position);

// Key rules of the answer box. A key typed while the answer begins with a
// blank or a line break removes them and is swallowed with a message.
struct LeadingCleanup {
    QString text;
    enum class Removed { Nothing, LineBreak, Blank } last = Removed::Nothing;
};
LeadingCleanup removeLeadingBlanks(const QString& text);
QString leadingMessage(LeadingCleanup::Removed removed);
QString tooLongMessage();

// Leaving the answer box: runs of blanks become one, trailing blanks and
// line breaks go.
QString tidyAnswer(const QString& text);
// The finished answer stands on one line.
QString lineBreaksToBlanks(const QString& text);
// The first placeholder to overwrite: the first run of five underscores,
// else four, three, two, one. Start and length.
std::optional<std::pair<qsizetype, int>> placeholder(const QString& text);

QString giveUpQuestion();
QString placeholderQuestion();
QString restorePresetQuestion();
QString presetLabel();
QString continueHint();
QString retryMessage(double attemptsLeft);
QString solutionMessage(const OpenQuestion& question, double modeInUse);
QString fallbackCaption(const OpenQuestion& question);

} // namespace openq
} // namespace wk
