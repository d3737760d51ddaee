/*
 * Holds the window-independent rules of the long matching question: slots prepared from the file,
 * colour help while typing, gap selection, scoring and feedback messages, the secret-writing code,
 * and the game clock and falling-word positions. prepareSlots turns the question into slots.
 * scoreLongMatch checks the trimmed submission against those slots and writes the points into the
 * program state, and longMatchFeedback then reports them. GameTimers keeps its own millisecond
 * clock; advance fires the due ticks in time order, and each switch of a timer calls changed so a
 * real clock can follow. FallingWords tracks label tops, shown flags and the current word index,
 * which the window reads to place its labels.
 */
#include "longmatchlogic.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wk {

namespace {
const QString kBreak = QStringLiteral("\r\n");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
const QString kNotAllPoints = QStringLiteral("Du hast nicht alle Punkte geschafft! Lies das nochmal durch!");
const QString kNoPoints = QStringLiteral("Schade! Lies das hier aufmerksam durch!");
} // namespace

// Both thresholds are inclusive: a longest answer of 60 characters gives 12 points, 61 to 80 give
// 10, and anything longer gives 8; a question with no answers (longest 0) keeps 12.
double fieldPointsFor(int longestAnswer)
{
    if (longestAnswer <= 60)
        return 12;
    if (longestAnswer <= 80)
        return 10;
    return 8;
}

// Only one trailing "#" is chopped, so "Haus##" keeps one "#" and is still flagged hidden. The
// longest length is taken from the raw first answers, before any trimming.
LongMatchSlots prepareSlots(const LongMatchQuestion& q)
{
    LongMatchSlots s;
    int longest = 0;
    for (int i = 0; i < 5; ++i) {
        s.statements[i] = q.statements[i];
        if (s.statements[i].endsWith(u'#')) {
            s.statements[i].chop(1);
            s.hideStatement[i] = true;
        }
        // Use depends on the first answer alone; a slot with only a second answer is not in use,
        // and scoring never marks it wrong.
        s.inUse[i] = !q.firstAnswers[i].isEmpty();
        longest = std::max(longest, static_cast<int>(q.firstAnswers[i].size()));
        s.first[i] = q.firstAnswers[i].isEmpty() ? kEmptyAnswerMarker : q.firstAnswers[i];
        s.second[i] = q.secondAnswers[i].isEmpty() ? kEmptyAnswerMarker : q.secondAnswers[i];
    }
    s.fieldPoints = fieldPointsFor(longest);
    return s;
}

bool isFallingGame(const LongMatchQuestion& q)
{
    return q.variantCode == 2;
}

// At level 1 a case-insensitive full match solves the field and returns the stored spelling. For
// example, first "Berlin" and typed "berlin" give Solved with "Berlin", while at level 0 the same
// input turns black.
LongMatchColourHelp longMatchColourHelp(int level, bool testMode, const QString& text, const QString& first,
                                        const QString& second)
{
    // Checked before the mode and level, so an unfilled gap turns the field black even in test
    // mode or at levels where nothing else changes.
    if (text.contains(u'_'))
        return {LongMatchColourHelp::Kind::Black, {}};
    // In test mode, or at any level other than 0 and 1, the colour is left as it is.
    if (testMode || (level != 0 && level != 1))
        return {};
    // The prefix test is case-sensitive at both levels; an empty text is a beginning of any answer
    // and shows green.
    const bool beginning = first.startsWith(text) || second.startsWith(text);
    if (level == 1) {
        if (text.compare(first, Qt::CaseInsensitive) == 0)
            return {LongMatchColourHelp::Kind::Solved, first};
        if (text.compare(second, Qt::CaseInsensitive) == 0)
            return {LongMatchColourHelp::Kind::Solved, second};
        return {beginning ? LongMatchColourHelp::Kind::Green : LongMatchColourHelp::Kind::Black, {}};
    }
    // Reached only at level 0. The match must be exact and case-sensitive, and the first answer
    // must have more than two characters, so short answers are not solved here; the field keeps
    // the typed text.
    if (first.size() > 2 && (text == first || text == second))
        return {LongMatchColourHelp::Kind::Solved, text};
    return {beginning ? LongMatchColourHelp::Kind::Green : LongMatchColourHelp::Kind::Black, {}};
}

// A leading gap is tried first and must be a run of 2 to 5 underscores followed by a blank: "___
// x" gives {0,3}. Otherwise a blank followed by a run is searched, longest run first, so the whole
// run is selected rather than its first underscore.
std::optional<Selection> gapSelection(const QString& text)
{
    for (int n = 2; n <= 5; ++n) {
        if (text.startsWith(QString(n, u'_') + u' '))
            return Selection{0, n};
    }
    for (int n = 5; n >= 1; --n) {
        // The first occurrence of the longest matching run wins, not the leftmost gap: in "a _ b
        // ___" the run of three at 5 is found before the single one, giving {6,3}.
        const qsizetype at = text.indexOf(u' ' + QString(n, u'_'));
        if (at >= 0)
            return Selection{static_cast<int>(at) + 1, n};
    }
    return std::nullopt;
}

QString longMatchGiveUpQuestion()
{
    return QStringLiteral("Du hast noch gar keine Lücken ausgefüllt. Willst du die Punkte tatsächlich verschenken?");
}

QString longMatchRetryMessage(int wrongSlots, int attemptsLeft, const QString& hint)
{
    const QString n = frame::numberText(wrongSlots);
    const QString r = frame::numberText(attemptsLeft);
    // The singular wording is used only when exactly one attempt is left; every other count takes
    // the plural message with a different opening.
    if (attemptsLeft == 1)
        return QStringLiteral("Tut mir leid,") + n + QStringLiteral(" Fehler; probiere es nochmal. Du hast noch") + r
            + QStringLiteral(" Versuch. ") + hint;
    return QStringLiteral("Überlege noch einmal:") + n + QStringLiteral(" Fehler! Du hast noch") + r
        + QStringLiteral(" Versuche. ") + hint;
}

LongMatchVerdict scoreLongMatch(const LongMatchQuestion& q, LongMatchSlots& info, LongMatchSubmission& sub,
                                int& attempts, ProgramState& state, Prompt& prompt)
{
    LongMatchVerdict verdict;
    // Deductions are taken from whatever the state already holds for the current question, so that
    // value must hold the available points before the call.
    double& points = state.questionPoints[state.currentQuestion];
    attempts += 1;
    if (!sub.fallingGame && std::all_of(sub.fields.begin(), sub.fields.end(), [](const QString& t) { return t.isEmpty(); })) {
        // An ordinary submission with every field empty does not use up an attempt; if the player
        // declines to give up, the verdict stays Open.
        attempts -= 1;
        if (!prompt.askYesNo(longMatchGiveUpQuestion()))
            return verdict;
        points = 0;
        verdict.step = LongMatchVerdict::Step::Abandoned;
        return verdict;
    }
    // An abandoned falling game scores 0 and, unlike the empty case above, counts the attempt.
    if (sub.fallingGame && sub.gameAbandoned) {
        points = 0;
        verdict.step = LongMatchVerdict::Step::Abandoned;
        return verdict;
    }
    for (int i = 0; i < 5; ++i) {
        // The submission and the first answers are trimmed in place, so the caller sees trimmed
        // fields afterwards; comparison stays case-sensitive.
        sub.fields[i] = sub.fields[i].trimmed();
        info.first[i] = info.first[i].trimmed();
        verdict.wrong[i] = info.inUse[i] && sub.fields[i] != info.first[i] && sub.fields[i] != info.second[i];
        verdict.wrongCount += verdict.wrong[i] ? 1 : 0;
    }
    const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
    // With 3 attempts allowed, the first wrong submission reports 2 left and the second reports 1.
    // The third reaches attempts == 3 and is scored. With 0 or 1 allowed, the first submission is
    // scored at once, as it always is in Test mode or the falling game.
    if (!test && verdict.wrongCount > 0 && attempts < q.attemptsAllowed && !sub.fallingGame) {
        prompt.message(longMatchRetryMessage(verdict.wrongCount, q.attemptsAllowed - attempts, q.retryHint),
                       PromptIcon::Information);
        return verdict;
    }
    // The deduction per wrong field is stored positive and taken off here.
    points += -q.deductionPerWrongField * verdict.wrongCount;
    // For example, 10 points with a deduction of 4 and 3 wrong fields give -2, which is raised to
    // 0.
    if (points < 0)
        points = 0;
    verdict.step = LongMatchVerdict::Step::Scored;
    return verdict;
}

void longMatchFeedback(const LongMatchQuestion& q, const LongMatchSlots& info, bool secretWriting,
                       double points, double full, int wrongCount, Prompt& prompt)
{
    const bool falling = isFallingGame(q);
    auto statement = [&](int i) {
        return secretWriting ? QStringLiteral("Geheimwort %1").arg(i + 1) : info.statements[i];
    };
    // The empty-answer marker is turned back into an empty string, so it never shows in a message.
    auto answer = [&](int i) { return info.first[i] == kEmptyAnswerMarker ? QString() : info.first[i]; };
    auto second = [&](int i) { return info.second[i] == kEmptyAnswerMarker ? QString() : info.second[i]; };

    // Exact comparison with the full points; anything short of them, however close, gets the list
    // of answers.
    if (points == full) {
        prompt.message(q.successText, PromptIcon::Information); // praise, no warning
    } else if (points > 0) {
        QString text = kNotAllPoints + kTwoBreaks;
        if (falling) {
            // The falling game lists slots from 4 down to 0 with both accepted answers.
            for (int i = 4; i >= 0; --i) {
                if (info.inUse[i])
                    text += answer(i) + QStringLiteral(" - ") + second(i) + kTwoBreaks;
            }
        } else {
            for (int i = 0; i < 5; ++i) {
                if (info.inUse[i])
                    text += answer(i) + kTwoBreaks;
            }
        }
        prompt.message(text, PromptIcon::Information);
    } else if (falling) {
        bool firstBox = true;
        for (int i = 4; i >= 0; --i) {
            if (!info.inUse[i])
                continue;
            // The no-points lead goes only on the first box shown, which is the highest slot in
            // use.
            const QString lead = firstBox ? kNoPoints + kTwoBreaks : QString();
            prompt.message(lead + statement(i) + kBreak + answer(i) + QStringLiteral(" - ") + second(i) + kTwoBreaks,
                           PromptIcon::Exclamation);
            firstBox = false;
        }
    } else {
        // The lead text goes with slot 0's box, so it appears only when slot 0 is in use.
        if (info.inUse[0])
            prompt.message(kNoPoints + kTwoBreaks + statement(0) + kBreak + answer(0) + kTwoBreaks,
                           PromptIcon::Critical);
        for (int i = 1; i < 5; ++i) {
            if (info.inUse[i])
                prompt.message(statement(i) + kBreak + answer(i) + kTwoBreaks, PromptIcon::Information);
        }
    }
    // Added after any boxes above when nothing was wrong yet no points remain, that is when
    // earlier deductions used them up.
    if (points == 0 && wrongCount == 0)
        prompt.message(QStringLiteral("Du hast richtig gearbeitet, aber leider die Punkte verbraucht ..."));
}

QString longMatchHelpText(const LongMatchQuestion& q)
{
    if (isFallingGame(q))
        return QStringLiteral("Tetris: Frage beantworten während Aufgabe herabfällt. Return schließt Eingabe ab.");
    return QStringLiteral("Gib die Antworten ein oder ergänze die Lücken.");
}

QString fallenCaption(const QString& statement, const QString& input)
{
    return statement + QStringLiteral(" >> ") + input;
}

QString flashDeductionQuestion(double deduction)
{
    return QStringLiteral("Du akzeptierst einen Abzug von ") + formatPoints(deduction) + QStringLiteral(" P ?");
}

int flashStepMs(double speed, int length)
{
    // For example, 80 ms per character and a five-letter answer give 400 ms; speed 0.1 and length
    // 4 round to 0 and become 1. The negated test also sends NaN to 1.
    const double ms = std::round(speed * length);
    if (!(ms >= 1))
        return 1;
    return ms > 65535 ? 65535 : static_cast<int>(ms);
}

QString alphabetText(int button)
{
    switch (button) {
    case 0:
        // Every character the four buttons show has an entry in kSecretCode; any button number
        // other than 0 to 2 shows the marks.
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ");
    case 1:
        // Lowering keeps ß as it is and turns the capitals and umlauts into small letters.
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSßTUVWXYZÄÖÜ").toLower();
    case 2:
        return QStringLiteral("1234567890");
    default:
        return QStringLiteral(",;.:-!?\"");
    }
}

namespace {

// One symbol per character, all in DejaVu Sans (Debian's fonts-dejavu-core):
// capitals are hands, faces and things, small letters stars, flowers and
// playing-card and chess signs, digits dice and notes, marks arrows. Shapes
// that read as a letter (crosses, ticks, circles, zodiac signs) are left out.
struct SecretSymbol {
    char16_t plain;
    char16_t symbol;
};
// Each plain character appears once, and secretWritingAlphabet lists them in this order: capitals,
// small letters, digits, marks.
constexpr SecretSymbol kSecretCode[] = {
    {u'A', u'\u270C'}, {u'B', u'\u261D'}, {u'C', u'\u261E'}, {u'D', u'\u261F'}, {u'E', u'\u261C'},
    {u'F', u'\u261A'}, {u'G', u'\u261B'}, {u'H', u'\u270D'}, {u'I', u'\u263A'}, {u'J', u'\u2639'},
    {u'K', u'\u263B'}, {u'L', u'\u2620'}, {u'M', u'\u2690'}, {u'N', u'\u2691'}, {u'O', u'\u2708'},
    {u'P', u'\u263C'}, {u'Q', u'\u2744'}, {u'R', u'\u2602'}, {u'S', u'\u2603'}, {u'T', u'\u260E'},
    {u'U', u'\u2709'}, {u'V', u'\u2702'}, {u'W', u'\u270E'}, {u'X', u'\u262F'}, {u'Y', u'\u262E'},
    {u'Z', u'\u2622'}, {u'\u00C4', u'\u2623'}, {u'\u00D6', u'\u2693'}, {u'\u00DC', u'\u2668'},
    {u'a', u'\u2605'}, {u'b', u'\u2606'}, {u'c', u'\u2726'}, {u'd', u'\u2727'}, {u'e', u'\u272A'},
    {u'f', u'\u272B'}, {u'g', u'\u272C'}, {u'h', u'\u272F'}, {u'i', u'\u2730'}, {u'j', u'\u2731'},
    {u'k', u'\u2739'}, {u'l', u'\u2740'}, {u'm', u'\u273F'}, {u'n', u'\u2741'}, {u'o', u'\u2743'},
    {u'p', u'\u274B'}, {u'q', u'\u2660'}, {u'r', u'\u2663'}, {u's', u'\u2665'}, {u't', u'\u2666'},
    {u'u', u'\u2664'}, {u'v', u'\u2667'}, {u'w', u'\u2661'}, {u'x', u'\u2662'}, {u'y', u'\u2654'},
    {u'z', u'\u2655'}, {u'\u00E4', u'\u2656'}, {u'\u00F6', u'\u2657'}, {u'\u00FC', u'\u2658'},
    {u'\u00DF', u'\u265E'},
    {u'1', u'\u2680'}, {u'2', u'\u2681'}, {u'3', u'\u2682'}, {u'4', u'\u2683'}, {u'5', u'\u2684'},
    {u'6', u'\u2685'}, {u'7', u'\u2669'}, {u'8', u'\u266A'}, {u'9', u'\u266B'}, {u'0', u'\u266C'},
    {u',', u'\u2794'}, {u';', u'\u2798'}, {u'.', u'\u2799'}, {u':', u'\u279A'}, {u'-', u'\u279B'},
    {u'!', u'\u279C'}, {u'?', u'\u27A4'}, {u'"', u'\u27B2'},
};

} // namespace

// Each UTF-16 unit is looked up by a linear scan of the table; units without an entry, blanks
// included, pass unchanged.
QString secretWriting(const QString& text)
{
    QString coded;
    coded.reserve(text.size());
    for (QChar ch : text) {
        QChar out = ch;
        for (const SecretSymbol& s : kSecretCode) {
            if (s.plain == ch.unicode()) {
                out = QChar(s.symbol);
                break;
            }
        }
        coded += out;
    }
    return coded;
}

QString secretWritingAlphabet()
{
    QString all;
    for (const SecretSymbol& s : kSecretCode)
        all += QChar(s.plain);
    return all;
}

// A new timer starts off with due 0; its id is its index, which stays valid because timers are
// never removed.
int GameTimers::add(std::function<void()> onTick, int intervalMs)
{
    m_timers.push_back({std::move(onTick), intervalMs, false, 0});
    return static_cast<int>(m_timers.size()) - 1;
}

// The period restarts from the current clock time whether or not the timer is on; a stopped timer
// stays stopped.
void GameTimers::setInterval(int id, int ms)
{
    Timer& t = m_timers[id];
    t.interval = ms;
    t.due = m_now + ms;
    if (changed)
        changed();
}

// Starting a running timer returns early, so its period is not restarted and changed is not
// called.
void GameTimers::start(int id)
{
    Timer& t = m_timers[id];
    if (t.on)
        return;
    t.on = true;
    t.due = m_now + t.interval;
    if (changed)
        changed();
}

void GameTimers::stop(int id)
{
    m_timers[id].on = false;
    if (changed)
        changed();
}

// The result is clamped at 0, so an overdue timer reports 0 rather than a negative wait.
std::optional<qint64> GameTimers::untilNext() const
{
    std::optional<qint64> next;
    for (const Timer& t : m_timers) {
        // A timer with no interval never ticks, as a window timer of 0 ms.
        if (t.on && t.interval > 0 && (!next || t.due < *next))
            next = t.due;
    }
    if (!next)
        return std::nullopt;
    return std::max<qint64>(0, *next - m_now);
}

// Each round takes the earliest due timer, with ties going to the lowest id. Timers of 30 and 50
// ms advanced by 100 from 0 tick at 30, 50, 60, 90 and 100. The clock then stands at 100. Timers
// without an interval are skipped, so the loop ends.
void GameTimers::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        int chosen = -1;
        for (int i = 0; i < static_cast<int>(m_timers.size()); ++i) {
            const Timer& t = m_timers[i];
            if (t.on && t.interval > 0 && t.due <= end && (chosen < 0 || t.due < m_timers[chosen].due))
                chosen = i;
        }
        if (chosen < 0)
            break;
        Timer& t = m_timers[chosen];
        // The clock is set to the tick time before the callback, so timers it starts or resets
        // count from that moment.
        m_now = t.due;
        t.due += t.interval;
        t.onTick(); // may switch any timer, this one included
    }
    m_now = end;
}

void FallingWords::startWord()
{
    // The rest tops are where the labels stand before any of them moves.
    m_tops[m_word] = kStartTop;
    m_shown[m_word] = true;
}

// Only checked ticks can land the word, and the first timer's ticks move it without a check. Word
// 0 starts at 1240 and rests at 5880, so it lands after 464 steps of 10, clamped there if it
// passed.
bool FallingWords::fall(bool checkLanding)
{
    if (finished())
        return false;
    m_tops[m_word] += kStep;
    if (checkLanding && m_tops[m_word] >= kRestTops[m_word]) {
        m_tops[m_word] = kRestTops[m_word];
        return true;
    }
    return false;
}

void FallingWords::land()
{
    if (!finished())
        m_tops[m_word] = kRestTops[m_word];
}

// The index still rises past 4; from 5 on, finished() holds and fall and land do nothing.
bool FallingWords::countUp()
{
    m_word += 1;
    if (m_word <= 4) {
        startWord();
        return true;
    }
    return false;
}

} // namespace wk
