#pragma once

#include "longmatchfile.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace wk {

class ProgramState;
class Prompt;

// The five slots of a question as the window uses them: statements without
// their "#" flag, which slots are in use, and the accepted answers with the
// empty-answer marker in place of empty ones (so an empty field never
// matches).
struct LongMatchSlots {
    std::array<QString, 5> statements;
    std::array<bool, 5> hideStatement{};
    std::array<bool, 5> inUse{};
    std::array<QString, 5> first;
    std::array<QString, 5> second;
    double fieldPoints = 12; // font size of all five answer fields
};
LongMatchSlots prepareSlots(const LongMatchQuestion& question);

// Font size of the answer fields from the longest first accepted answer.
double fieldPointsFor(int longestAnswer);

// Variant code 2 is the falling-word game; every other code plays as the
// ordinary variant.
bool isFallingGame(const LongMatchQuestion& question);

// Colour help after a key release or on leaving a field.
struct LongMatchColourHelp {
    enum class Kind { Unchanged, Black, Green, Solved };
    Kind kind = Kind::Unchanged;
    QString text; // Solved: the text the field shows from now on
};
LongMatchColourHelp longMatchColourHelp(int level, bool testMode, const QString& text, const QString& first,
                                        const QString& second);

// The gap a click in a field selects: start and length, or none.
struct Selection {
    int start = 0;
    int length = 0;
    bool operator==(const Selection&) const = default;
};
std::optional<Selection> gapSelection(const QString& text);

// One submission of the answer fields.
struct LongMatchSubmission {
    std::array<QString, 5> fields; // trimmed by the scoring
    bool fallingGame = false;
    bool gameAbandoned = false;
};
struct LongMatchVerdict {
    enum class Step { Open, Abandoned, Scored };
    Step step = Step::Open;
    std::array<bool, 5> wrong{};
    int wrongCount = 0;
};
// Counts the attempt, puts the give-up question and the retry message
// through the prompt, and sets the question points of the program state
// when the question is scored (deductions for wrong slots, never below 0).
LongMatchVerdict scoreLongMatch(const LongMatchQuestion& question, LongMatchSlots& info,
                                LongMatchSubmission& submission, int& attempts, ProgramState& state,
                                Prompt& prompt);

QString longMatchGiveUpQuestion();
QString longMatchRetryMessage(int wrongSlots, int attemptsLeft, const QString& hint);

// The message boxes after scoring, outside Test mode.
void longMatchFeedback(const LongMatchQuestion& question, const LongMatchSlots& info, bool secretWriting,
                       double questionPoints, double fullPoints, int wrongCount, Prompt& prompt);

QString longMatchHelpText(const LongMatchQuestion& question);

// Falling-word captions and the flash deduction question.
QString fallenCaption(const QString& statement, const QString& input);
inline constexpr int kLongCaption = 50; // longer captions are shown in 10 points
QString flashDeductionQuestion(double deduction);
// How long a flashed answer stands: speed x length, whole milliseconds,
// at least 1 (a timer of 0 never fires) and at most 65535.
int flashStepMs(double speed, int length);

// Text shown in the practice frame by the alphabet buttons.
QString alphabetText(int button);

// The secret writing: a one-to-one code in the manner of the old symbol
// fonts (hands, faces, stars, flowers, chess pieces, arrows). Every letter,
// umlaut, ß, digit and mark of the practice buttons has a symbol of its own
// that reads as no letter; blanks and everything else stay as they are.
// The symbols come from one font (secretWritingFontFile()), which has a
// glyph for each, so nothing falls back to another face.
QString secretWriting(const QString& text);
// Every character the code turns into a symbol.
QString secretWritingAlphabet();

// Timers of the word games on a clock of their own: the window drives the
// clock from real time, tests advance it by hand. A timer, like a window
// timer, ticks every interval while it is on; switching on a running timer
// changes nothing, changing its interval starts its period anew.
class GameTimers {
public:
    int add(std::function<void()> onTick, int intervalMs);
    void setInterval(int id, int ms);
    int interval(int id) const { return m_timers[id].interval; }
    void start(int id);
    void stop(int id);
    bool running(int id) const { return m_timers[id].on; }
    // Runs every tick due within the next ms milliseconds, in time order.
    void advance(qint64 ms);
    // Milliseconds until the next tick; none when every timer is off.
    std::optional<qint64> untilNext() const;
    qint64 now() const { return m_now; }
    // Told after a timer was switched, so a real clock can follow.
    std::function<void()> changed;

private:
    struct Timer {
        std::function<void()> onTick;
        int interval = 0;
        bool on = false;
        qint64 due = 0;
    };
    std::vector<Timer> m_timers;
    qint64 m_now = 0;
};

// The falling words: where each label stands, which word falls, when the
// game ends. The window shows what this says.
class FallingWords {
public:
    static constexpr int kStartTop = 1240;
    static constexpr std::array<int, 5> kRestTops{5880, 5520, 5160, 4800, 4440};
    static constexpr int kStep = 10;

    int wordIndex() const { return m_word; }
    bool finished() const { return m_word >= 5; }
    int top(int label) const { return m_tops[label]; }
    bool shown(int label) const { return m_shown[label]; }
    // Starts word wordIndex(): it appears at the top.
    void startWord();
    // One tick of a falling timer; true when the word landed on this tick
    // (checked only by the second timer).
    bool fall(bool checkLanding);
    // The word is put down at once (Enter).
    void land();
    // Counts the finished word; true when a next word starts.
    bool countUp();

private:
    int m_word = 0;
    std::array<int, 5> m_tops{5880, 5520, 5160, 4800, 4440};
    std::array<bool, 5> m_shown{};
};

} // namespace wk
