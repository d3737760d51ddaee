/*
 * Matching rules that need no widgets: the setup built from the file, the comparison of typed
 * answers, the colour help after each key release, the dotted tip 1 texts, and the evaluation of a
 * submission with its messages. Typed texts go through matchingComparable both while typing and
 * when scored. Messages and the give-up question go through the Prompt passed in. evaluateMatching
 * also changes the current question's points in ProgramState.
 */
#include "matchinglogic.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"

namespace wk {

namespace {

// Strips only the space character, not tabs. For example "  ab " gives "ab", and a text of blanks
// alone gives an empty string.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Compares the typed text with the start of each accepted answer. For example "Ber" matches
// "Berlin". An empty typed text matches any answer, and a typed text longer than an answer cannot
// match it.
bool prefixMatches(const QString& typed, const std::array<QString, 3>& accepted, Qt::CaseSensitivity cs)
{
    for (const QString& answer : accepted) {
        if (answer.left(typed.size()).compare(typed, cs) == 0)
            return true;
    }
    return false;
}

} // namespace

// With remove spaces on, " New York " becomes "NewYork"; with it off, "New York".
QString matchingComparable(const MatchingSetup& s, const QString& text)
{
    QString comparable = trimBlanks(text);
    if (s.removeSpaces)
        comparable.remove(u' ');
    return comparable;
}

// Case-sensitive. Only the first answer is trimmed before comparing; the second and third are
// compared as stored.
bool matchingFieldRight(const MatchingSetup& s, int field, const QString& text)
{
    const QString typed = matchingComparable(s, text);
    const auto& a = s.accepted[field];
    return typed == trimBlanks(a[0]) || typed == a[1] || typed == a[2];
}

MatchingSetup matchingSetup(const MatchingQuestion& q)
{
    MatchingSetup s;
    for (int i = 0; i < 5; ++i) {
        s.accepted[i][0] = q.firstAnswers[i];
        s.accepted[i][1] = q.secondAnswers[i].isEmpty() ? kEmptyAnswerMarker : q.secondAnswers[i];
        s.accepted[i][2] = q.thirdAnswers[i].isEmpty() ? kEmptyAnswerMarker : q.thirdAnswers[i];
    }
    s.statements = q.statements;
    s.shortCode = q.shortCodeLayout.toNumber() == 1;
    s.listLayout = q.listLayout == 1;
    s.colourHelpLevel = s.shortCode ? 2 : q.colourHelpLevel;
    s.mirrored = !s.shortCode && q.mirroredLayout == 1;
    s.removeSpaces = q.hasGroup13 && q.removeSpaces.toNumber() == 1;
    s.attemptsAllowed = q.attemptsAllowed.toNumber();
    s.deductionPerWrongField = q.deductionPerWrongField;
    s.retryHint = q.retryHint;
    return s;
}

// An empty statement does not count. For example a statement "A" gives 1000 whatever the file's
// deduction.
double matchingTip1Deduction(const MatchingQuestion& q, double deduction)
{
    for (const QString& statement : q.statements) {
        if (statement.size() == 1 || statement.size() == 2)
            return 1000;
    }
    return deduction;
}

bool matchingOffersTip1(const MatchingSetup& s, double tip1Deduction, double points, bool tipsAllowed)
{
    // Points are compared strictly, so a deduction equal to the points hides tip 1.
    return !s.listLayout && tip1Deduction < points && tipsAllowed && !s.shortCode;
}

ColourHelp colourHelp(const MatchingSetup& s, int field, const std::array<QString, 5>& texts, bool testMode,
                      Prompt& prompt)
{
    ColourHelp help;
    const int level = s.colourHelpLevel;
    // Levels 0 and 1 disable defer right away. Level 2 and test mode return here with no other
    // help, so level 2 keeps defer enabled.
    if (level == 0 || level == 1)
        help.disableDefer = true;
    if (level == 2 || testMode)
        return help;
    const QString& typed = texts[field];

    // List layout checks the first three fields for the same term, trimmed and ignoring case. A
    // repeat empties the field, and an empty term never counts as a repeat.
    if (s.listLayout && field < 3) {
        const QString term = trimBlanks(typed).toUpper();
        for (int other = 0; other < 3; ++other) {
            if (other != field && !term.isEmpty() && term == trimBlanks(texts[other]).toUpper()) {
                prompt.message(matchingtext::alreadyGiven(), PromptIcon::Critical);
                help.emptyField = true;
                return help;
            }
        }
    }
    // From here defer is disabled for every level that got this far, including levels other than 0
    // and 1.
    help.disableDefer = true;
    // What the pupil typed, compared the way the evaluation compares it.
    const QString comparable = matchingComparable(s, typed);

    const QString& first = s.accepted[field][0];
    // Hint for first answers of at most two characters that match only when case is ignored. For
    // example, first "Cu" and typed "cu" shows the case hint.
    if (first.size() <= 2 && comparable != first && comparable.compare(first, Qt::CaseInsensitive) == 0)
        prompt.message(matchingtext::caseHint());

    // Any answer equal when case is ignored solves the field, and a later match overrides the text
    // of an earlier one. Otherwise the colour shows, except in list layout.
    if (level == 1) {
        for (const QString& answer : s.accepted[field]) {
            if (comparable.compare(answer, Qt::CaseInsensitive) == 0) {
                help.solved = true;
                help.text = answer;
            }
        }
        if (!help.solved && !s.listLayout)
            help.colour = prefixMatches(comparable, s.accepted[field], Qt::CaseInsensitive) ? PrefixColour::Green
                                                                                            : PrefixColour::Red;
    } else if (level == 0) {
        if (!s.listLayout)
            help.colour = prefixMatches(comparable, s.accepted[field], Qt::CaseSensitive) ? PrefixColour::Green
                                                                                          : PrefixColour::Red;
        help.solved = matchingFieldRight(s, field, typed);
    }
    return help;
}

QString matchingLeaveText(const QString& text)
{
    return collapseSpaces(text);
}

std::array<std::optional<QString>, 5> matchingTip1Texts(const MatchingSetup& s, const std::array<QString, 5>& texts,
                                                          const std::array<bool, 5>& locked)
{
    std::array<std::optional<QString>, 5> result;
    // List layout gets no dotted texts: every entry stays nullopt.
    if (s.listLayout)
        return result;
    for (int i = 0; i < 5; ++i) {
        const auto& a = s.accepted[i];
        if (!locked[i] && texts[i] != a[0] && texts[i] != a[1] && texts[i] != a[2])
            result[i] = dotEverySecondLetter(a[0]);
    }
    return result;
}

QString matchingGiveUpQuestion()
{
    return QStringLiteral("Willst du wirklich aufgeben und die Punkte verschenken?");
}

QString matchingRetryMessage(int errors, double attemptsLeft, const QString& hint)
{
    const QString n = frame::numberText(errors);
    const QString r = frame::numberText(attemptsLeft);
    // Exactly one attempt left takes the singular wording.
    if (attemptsLeft == 1)
        return QStringLiteral("Tut mir leid,") + n + QStringLiteral(" Fehler; probiere es nochmal. Du hast noch") + r
            + QStringLiteral(" Versuch. ") + hint;
    return QStringLiteral("Überlege noch einmal:") + n + QStringLiteral(" Fehler! Du hast noch") + r
        + QStringLiteral(" Versuche. ") + hint;
}

// Checked in order: full points, then any points, then no errors. For example 0 points with 0
// errors gives the third caption.
QString matchingFeedbackTitle(double points, double fullPoints, int errors)
{
    if (points == fullPoints)
        return QStringLiteral(" Toll, das kann sich sehen lassen! ");
    if (points > 0)
        return QStringLiteral("Wenigstens etwas ... ");
    if (errors == 0)
        return QStringLiteral("Richtig, aber leider Punkte verbraucht ...");
    return QStringLiteral("Schade! Lies das hier aufmerksam durch!");
}

MatchingVerdict evaluateMatching(const MatchingSetup& s, MatchingAnswer& answer, ProgramState& state, Prompt& prompt)
{
    MatchingVerdict verdict;
    verdict.texts = answer.texts;
    // The attempt is counted before anything else. A declined give-up takes it back and leaves the
    // step Open.
    answer.attempts += 1;

    bool allEmpty = true;
    for (const QString& text : answer.texts)
        allEmpty = allEmpty && text.isEmpty();
    // A reference, so the changes below go straight into the state's points for the current
    // question.
    double& points = state.questionPoints[state.currentQuestion];
    if (allEmpty) {
        if (!prompt.askYesNo(matchingGiveUpQuestion())) {
            answer.attempts -= 1;
            return verdict;
        }
        points = 0;
        verdict.step = MatchingVerdict::Step::GaveUp;
        return verdict;
    }

    for (int i = 0; i < 5; ++i) {
        verdict.texts[i] = matchingComparable(s, answer.texts[i]);
        // Hidden rows always count as right, so they never add errors.
        verdict.right[i] = !s.shown(i) || matchingFieldRight(s, i, answer.texts[i]);
        if (!verdict.right[i])
            verdict.errors += 1;
    }
    // The answer keeps the compared texts for later attempts.
    answer.texts = verdict.texts;

    const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
    // Retries happen only outside test mode, while errors remain and attempts are below the limit.
    // With 3 allowed, attempts 1 and 2 retry and the third completes. Test mode completes on the
    // first submission.
    if (!test && verdict.errors > 0 && answer.attempts < s.attemptsAllowed) {
        prompt.message(matchingRetryMessage(verdict.errors, s.attemptsAllowed - answer.attempts, s.retryHint),
                       PromptIcon::Information);
        verdict.step = MatchingVerdict::Step::Retry;
        return verdict;
    }
    // For example 2 errors times 1.5 subtracts 3. Nothing here stops the points from going below
    // zero.
    points -= verdict.errors * s.deductionPerWrongField;
    verdict.step = MatchingVerdict::Step::Completed;
    return verdict;
}

namespace matchingtext {
QString typeHelp() { return QStringLiteral("Gib die Antworten in den weißen Feldern ein!"); }
QString fieldHover() { return QStringLiteral("Schreibe hier deine Antworten hinein."); }
QString insertHover()
{
    return QStringLiteral("Entspricht der Einfg-Taste; schaltet zwischen Überschreiben und Einfügen um.");
}
QString noColourHelp() { return QStringLiteral("Keine Hilfe durch Farben"); }
QString caseHint() { return QStringLiteral("Achte auch auf Groß-und Kleinschreibung!"); }
QString alreadyGiven() { return QStringLiteral("Das haben wir bereits!"); }
QString useTheMouse() { return QStringLiteral("Bitte Maus zum Schreiben in eines der Textfelder setzen!"); }
} // namespace matchingtext

} // namespace wk
