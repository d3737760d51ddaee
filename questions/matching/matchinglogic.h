#pragma once

#include "matchingfile.h"

#include <array>
#include <optional>

namespace wk {

class ProgramState;
class Prompt;

// What the Zuordnung window works with once the file is read: the accepted
// answers of each field (an empty second or third one replaced by the
// empty-answer marker, so an empty entry is never right through it) and
// the layout switches.
struct MatchingSetup {
    std::array<std::array<QString, 3>, 5> accepted;
    std::array<QString, 5> statements;
    int colourHelpLevel = 0; // short-code layout forces 2
    bool listLayout = false;
    bool shortCode = false;
    bool mirrored = false;   // never together with short code
    bool removeSpaces = false;
    double attemptsAllowed = 0;
    double deductionPerWrongField = 0;
    QString retryHint;

    bool shown(int field) const { return !accepted[field][0].isEmpty(); }
};
MatchingSetup matchingSetup(const MatchingQuestion& question);

// A statement of one or two characters would give itself away in the
// dotted answers: tip 1 then costs 1000 points.
double matchingTip1Deduction(const MatchingQuestion& question, double deduction);
// Tip 1 is offered unless list or short-code layout is on, the tips are
// switched off or it would cost all the points.
bool matchingOffersTip1(const MatchingSetup& setup, double tip1Deduction, double points, bool tipsAllowed);

// The prefix test: green while the typed text can still become an accepted
// answer, red when it cannot.
enum class PrefixColour { Green, Red };

// The one comparison of a typed answer, used while typing and when scored:
// surrounding blanks dropped, and every blank when the question removes them.
QString matchingComparable(const MatchingSetup& setup, const QString& text);
bool matchingFieldRight(const MatchingSetup& setup, int field, const QString& text);

// The colour help after a key release in a field that is not locked.
struct ColourHelp {
    bool disableDefer = false;
    bool emptyField = false;          // list layout: the term was given already
    std::optional<PrefixColour> colour;
    bool solved = false;              // blue on light grey, locked
    std::optional<QString> text;      // the accepted answer as written (level 1)
};
ColourHelp colourHelp(const MatchingSetup& setup, int field, const std::array<QString, 5>& texts, bool testMode,
                      Prompt& prompt);

// Leaving a field: trimmed, runs of blanks collapsed.
QString matchingLeaveText(const QString& text);

// Tip 1: what each field shows; nullopt leaves a field alone.
std::array<std::optional<QString>, 5> matchingTip1Texts(const MatchingSetup& setup,
                                                          const std::array<QString, 5>& texts,
                                                          const std::array<bool, 5>& locked);

struct MatchingAnswer {
    std::array<QString, 5> texts;
    int attempts = 0;
};

struct MatchingVerdict {
    enum class Step { Open, Retry, Completed, GaveUp };
    Step step = Step::Open;
    std::array<QString, 5> texts;     // written back into the fields
    std::array<bool, 5> right{};
    int errors = 0;
};

// One submission: counts the attempt, asks the give-up question or shows
// the retry message, and sets the question points when the question ends.
MatchingVerdict evaluateMatching(const MatchingSetup& setup, MatchingAnswer& answer, ProgramState& state,
                                 Prompt& prompt);

QString matchingGiveUpQuestion();
QString matchingRetryMessage(int errors, double attemptsLeft, const QString& hint);
// Caption of the feedback window by the booked points.
QString matchingFeedbackTitle(double questionPoints, double fullPoints, int errors);

namespace matchingtext {
QString typeHelp();
QString fieldHover();
QString insertHover();
QString noColourHelp();
QString caseHint();
QString alreadyGiven();
QString useTheMouse();
} // namespace matchingtext

} // namespace wk
