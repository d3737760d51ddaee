/*
 * Grades open questions apart from the window. evaluate compares the trimmed answer with the right
 * answers under a comparison mode, then checks a number range, an exclusion term and the
 * anticipated wrong answers, and decides whether the question stays open, moves to the fallback
 * choice or ends. It reports feedback through the submission's callback, writes points into
 * ProgramState and shows messages through Prompt. evaluateFallback grades the radio choice. The
 * remaining helpers clean answer text for the window, find placeholder runs and build the German
 * messages.
 */
#include "openlogic.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"

#include <QRegularExpression>

namespace wk::openq {

namespace {

// These colour values are handed to the window, which converts them with bgr.
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;

// Only U+0020 counts as a blank, so tabs and line breaks stay. For example, " a\n " becomes "a\n".
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

// Length of the line break at the start or the end of the text: CR LF as
// stored, or the single LF of an edited box; 0 for none.
int leadingBreak(const QString& text)
{
    if (text.startsWith(QStringLiteral("\r\n")))
        return 2;
    return text.startsWith(u'\n') ? 1 : 0;
}

int trailingBreak(const QString& text)
{
    if (text.endsWith(QStringLiteral("\r\n")))
        return 2;
    return text.endsWith(u'\n') ? 1 : 0;
}

// The callback is optional; without one, only the stored feedback changes.
void setFeedback(OpenSubmission& s, const FeedbackLabel& label)
{
    s.feedback = label;
    if (s.feedbackChanged)
        s.feedbackChanged();
}

// Picks between two message wordings depending on whether the current question's index is odd.
bool oddIndex(const ProgramState& state)
{
    return state.currentQuestion % 2 == 1;
}

} // namespace

// mode comes from the file as a double, and any value other than 1 to 4 (0, for example) matches
// nothing. Modes 3 and 4 ask whether the answer contains the expected text, so "etwa 42" matches
// "42".
bool matches(const QString& answer, const QString& expected, double mode)
{
    if (mode == 1)
        return answer == expected;
    if (mode == 2)
        return answer.compare(expected, Qt::CaseInsensitive) == 0;
    if (mode == 3)
        return answer.contains(expected);
    if (mode == 4)
        return answer.contains(expected, Qt::CaseInsensitive);
    return false;
}

// For example, "90,5 km" becomes "90.5". Every other character is dropped, minus signs included,
// so "-3" becomes "3".
QString digitsAndPoints(const QString& answer)
{
    // A German pupil writes 90,5 for 90.5: the comma is a decimal mark too.
    QString result;
    for (QChar c : answer) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            result.append(c);
        else if (c == u',')
            result.append(u'.');
    }
    return result;
}

// Reads an optional sign, then digits with at most one decimal point, from the start of the text,
// and returns 0 when there is no digit. For example, "12.5.3" gives 12.5, ".5" is turned into
// "0.5", "7." into "7", and "abc" gives 0.
double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number.append(text[i++]);
    bool digits = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        number.append(text[i++]);
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        number.append(text[i++]);
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            number.append(text[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (number.endsWith(u'.'))
        number.chop(1);
    if (number.startsWith(u'.') || number.startsWith(QStringLiteral("-.")) || number.startsWith(QStringLiteral("+.")))
        number.insert(number.indexOf(u'.'), u'0');
    return number.toDouble();
}

QString giveUpQuestion()
{
    return QStringLiteral("Willst du die Punkte tatsächlich verschenken?");
}

QString placeholderQuestion()
{
    return QStringLiteral("Platzhalter wie ___ bitte durch Überschreiben entfernen! Möchtest du das?");
}

QString restorePresetQuestion()
{
    return QStringLiteral("Achtung, die Vorbelegung überschreibt deine Änderungen. Willst du das?");
}

QString presetLabel()
{
    return QStringLiteral("Ergänze die Antwort; Rechtsklick holt sie wieder.");
}

QString continueHint()
{
    return QStringLiteral("Bitte <Weiter> anklicken.");
}

QString retryMessage(double attemptsLeft)
{
    // The singular wording is used only when exactly one attempt is left.
    return QStringLiteral("Leider falsch. Du hast noch") + frame::numberText(attemptsLeft)
        + (attemptsLeft == 1 ? QStringLiteral(" Versuch.") : QStringLiteral(" Versuche."));
}

namespace {

// A right answer that is a plain decimal number ("89.5") is shown the German
// way ("89,5") where the question reads a comma as the decimal mark.
QString shownAnswer(const OpenQuestion& q, const QString& answer)
{
    // A point followed by digits is required, so "89.5" and ".5" match while "89" and "89." do
    // not.
    static const QRegularExpression decimal(QStringLiteral("^[-+]?\\d*\\.\\d+$"));
    if (q.numberRange.toNumber() != 1 || !decimal.match(answer).hasMatch())
        return answer;
    QString shown = answer;
    shown.replace(u'.', u',');
    return shown;
}

} // namespace

QString solutionMessage(const OpenQuestion& q, double modeInUse)
{
    const QString first = shownAnswer(q, q.rightAnswers[0]);
    // With an exact comparison (mode below 2) and significant blanks, a question with several
    // attempts lists all six right answers, one per CR LF line. In every other case, only the
    // first right answer is shown, between > and <.
    if (modeInUse < 2 && q.ignoreBlanks.toNumber() == 0) {
        if (q.attemptsAllowed > 1) {
            QString text = QStringLiteral("Leider falsch. Jetzt ist Schluss. Richtige Eingaben wären:");
            for (const QString& right : q.rightAnswers)
                text += QStringLiteral("\r\n") + shownAnswer(q, right);
            return text;
        }
        return QStringLiteral("Leider falsch. Eine richtige Eingabe wäre >") + first + u'<';
    }
    if (q.attemptsAllowed > 1)
        return QStringLiteral("Leider falsch. Jetzt ist Schluss. Eine richtige Eingabe wäre >") + first + u'<';
    return QStringLiteral("Leider falsch. Eine richtige Eingabe wäre >") + first + u'<';
}

QString fallbackCaption(const OpenQuestion& q)
{
    return q.fallbackCaption.isEmpty() ? QStringLiteral("Jetzt wird es einfacher. Suche eine richtige Antwort aus!")
                                       : q.fallbackCaption;
}

// Each call counts one attempt first and takes it back when the pupil declines to give up or
// agrees to edit placeholders, so those paths cost nothing. points refers into ProgramState and is
// only ever set to 0 here, so a right answer keeps whatever value is already stored.
OpenVerdict evaluate(const OpenQuestion& q, OpenSubmission& s, ProgramState& state, Prompt& prompt)
{
    OpenVerdict verdict;
    const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
    double& points = state.questionPoints[state.currentQuestion];
    s.attempts += 1;
    QString answer = trimBlanks(s.boxText);

    // An answer that is only blanks, or the preset left unchanged, counts as no answer at all.
    if (answer.isEmpty() || answer == q.presetAnswer) {
        if (!prompt.askYesNo(giveUpQuestion())) {
            s.attempts -= 1;
            return verdict;
        }
        points = 0;
        verdict.step = OpenVerdict::Step::GaveUp;
        return verdict;
    }
    // An underscore anywhere in the text brings up the question. If the pupil declines, grading
    // goes on with the underscores still in the answer.
    if (s.boxText.contains(u'_') && prompt.askYesNo(placeholderQuestion())) {
        // Editing a placeholder costs no attempt, like taking back a give-up.
        s.attempts -= 1;
        return verdict;
    }
    // All spaces are removed, not just the outer ones, so "New York" is compared as "NewYork".
    if (q.ignoreBlanks.toNumber() == 1)
        answer.remove(u' ');

    // In a test the panel only says to continue and keeps its current visibility.
    if (test)
        setFeedback(s, {continueHint(), kBlue, s.feedback.shown});
    const double savedMode = q.comparisonMode.toNumber();
    // A previous attempt's wrong-answer search left modeInUse at 4, so it is reset to the file's
    // mode before the right answers are searched.
    if (q.wrongAnswerSearch == 1)
        s.modeInUse = savedMode;

    bool right = false;
    int rightAnswer = -1; // the right answer matched, or -1 for the number range
    // The first non-empty right answer that matches wins, and its index picks the feedback.
    for (int k = 0; k < 6; ++k) {
        if (q.rightAnswers[k].isEmpty() || !matches(answer, q.rightAnswers[k], s.modeInUse))
            continue;
        right = true;
        rightAnswer = k;
        break;
    }

    if (q.numberRange.toNumber() == 1 && !right) {
        // From here on the answer is its digits.
        answer = digitsAndPoints(answer);
        // For example, with right answers 2 and 3 set to "10" and "20", the answer "etwa 12,5"
        // becomes "12.5", reads as 12.5 and is right.
        const double value = leadingNumber(answer);
        right = leadingNumber(q.rightAnswers[1]) <= value && value <= leadingNumber(q.rightAnswers[2]);
    }

    // The exclusion is decided before any praise is shown, so the pupil is
    // never told "right" and "wrong" about one answer. In a test it stays
    // silent: nothing tells right from wrong before the lesson's end.
    if (right && !trimBlanks(q.exclusionTerm).isEmpty() && answer.contains(q.exclusionTerm, Qt::CaseInsensitive)) {
        right = false;
        verdict.excluded = true;
        setFeedback(s, test ? FeedbackLabel{continueHint(), kBlue, true} : FeedbackLabel{});
        if (!test)
            prompt.message(q.exclusionMessage, PromptIcon::Critical);
    } else if (right && rightAnswer >= 0) {
        setFeedback(s, {test ? continueHint() : q.rightFeedback[rightAnswer], kBlue, true});
    } else if (right) {
        if (test) {
            setFeedback(s, {continueHint(), kBlue, true});
        } else {
            // The panel keeps its text and visibility and only its colour changes.
            setFeedback(s, {s.feedback.text, kBlue, s.feedback.shown});
            prompt.message(q.rightFeedback[0], PromptIcon::Information); // praise, no warning
        }
    }
    verdict.right = right;

    // The wrong-answer search is skipped after an exclusion unless wrongAnswerSearch is 1. With
    // attempts left, the first match returns at once. Otherwise each further match overwrites the
    // feedback, so the last matching entry remains.
    if (!right && (q.wrongAnswerSearch == 1 || !verdict.excluded)) {
        if (q.wrongAnswerSearch == 1)
            s.modeInUse = 4;
        for (int k = 0; k < 5; ++k) {
            if (q.wrongAnswers[k].isEmpty() || !matches(answer, q.wrongAnswers[k], s.modeInUse))
                continue;
            setFeedback(s, test ? FeedbackLabel{continueHint(), kBlue, true} : FeedbackLabel{q.wrongFeedback[k], kRed, true});
            if (!test && s.attempts < q.attemptsAllowed) {
                prompt.message(QStringLiteral("Versuche es noch einmal!"), PromptIcon::Exclamation);
                return verdict;
            }
        }
    }

    if (!test && !right) {
        // For example, with 3 attempts allowed and 1 used, the pupil is told 2 remain and the
        // question stays open. At exactly 1 left, the message has no icon.
        if (s.attempts < q.attemptsAllowed) {
            const double left = q.attemptsAllowed - s.attempts;
            prompt.message(retryMessage(left), left == 1 ? PromptIcon::None : PromptIcon::Exclamation);
            return verdict;
        }
        // The points are not touched here, because evaluateFallback sets them once a choice is
        // made.
        if (q.fallbackSwitch == 1) {
            prompt.message(oddIndex(state)
                               ? QStringLiteral("Bis jetzt stimmt deine Antwort nicht, aber du kannst noch Punkte machen!")
                               : QStringLiteral("Leider liegst du bis jetzt daneben. Du hast noch eine Chance!"),
                           PromptIcon::Exclamation);
            verdict.step = OpenVerdict::Step::Fallback;
            return verdict;
        }
        // The solution is shown only when the count equals attemptsAllowed exactly.
        if (s.attempts == q.attemptsAllowed)
            prompt.message(solutionMessage(q, s.modeInUse), PromptIcon::Critical);
    }

    // A wrong answer, or a negative stored value, ends as 0 points; a right answer keeps the
    // stored points.
    if (!right || points < 0)
        points = 0;
    verdict.step = OpenVerdict::Step::Completed;
    return verdict;
}

FallbackVerdict evaluateFallback(const OpenQuestion& q, std::optional<int> selected, ProgramState& state,
                                 Prompt& prompt)
{
    FallbackVerdict verdict;
    // An empty selection, or an index outside 0 to 4, is graded as wrong.
    verdict.right = selected && *selected >= 0 && *selected < 5 && q.fallbackKeys[*selected] == 1;
    const bool odd = oddIndex(state);
    if (verdict.right)
        prompt.message(odd ? QStringLiteral("Na also, klappt doch!") : QStringLiteral("Mit ein wenig Hilfe . . ."),
                       PromptIcon::Exclamation);
    else
        prompt.message(odd ? QStringLiteral("Tut mir leid. Lies dir die richtige Antwort gut durch!")
                           : QStringLiteral("Schade, aber auch das ist falsch . . ."),
                       PromptIcon::Exclamation);
    double& points = state.questionPoints[state.currentQuestion];
    // The question's points start at 0. fallbackPoints go to addFallbackPoints whether the choice
    // is right or wrong, and they become the question's points only when it is right.
    points = 0;
    state.addFallbackPoints(q.fallbackPoints);
    if (verdict.right)
        points = q.fallbackPoints;
    return verdict;
}

quint32 fallbackMarkColour(const OpenQuestion& q, int position)
{
    // position must lie in 0 to 4.
    return q.fallbackKeys[position] == 1 ? kBlue : kRed;
}

LeadingCleanup removeLeadingBlanks(const QString& text)
{
    LeadingCleanup result{text};
    // Breaks and blanks are stripped in any mix, and last records the kind removed last. Blanks go
    // through trimBlanks, so trailing blanks go too. For example, " \n x" loses a blank, then a
    // break, then a blank, leaving "x" with last set to Blank.
    while (result.text.startsWith(u' ') || leadingBreak(result.text) > 0) {
        if (const int n = leadingBreak(result.text)) {
            result.text.remove(0, n);
            result.last = LeadingCleanup::Removed::LineBreak;
        } else {
            result.text = trimBlanks(result.text);
            result.last = LeadingCleanup::Removed::Blank;
        }
    }
    return result;
}

QString leadingMessage(LeadingCleanup::Removed removed)
{
    // The message is chosen by the kind removed last.
    return removed == LeadingCleanup::Removed::LineBreak
        ? QStringLiteral("Die Antwort fängt sicher nicht mit der Eingabe-Taste an!")
        : QStringLiteral("Die Antwort fängt sicher nicht mit einem Leerzeichen an!");
}

QString tooLongMessage()
{
    return QStringLiteral("Mehr als ") + frame::numberText(kMaxAnswerLength)
        + QStringLiteral(" Buchstaben passen nicht in die Zelle.");
}

QString tidyAnswer(const QString& text)
{
    QString result = collapseSpaces(text);
    // Trailing blanks and breaks go in any mix, and trimBlanks strips leading blanks as well. For
    // example, "abc \r\n " takes two rounds: first "abc \r\n" becomes "abc ", then "abc ".
    while (result.endsWith(u' ') || trailingBreak(result) > 0) {
        result = trimBlanks(result);
        result.chop(trailingBreak(result));
    }
    return result;
}

QString lineBreaksToBlanks(const QString& text)
{
    QString result = text;
    // Each character is replaced on its own, so CR LF becomes two blanks and the length stays the
    // same.
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return result;
}

std::optional<std::pair<qsizetype, int>> placeholder(const QString& text)
{
    // The longest run is searched first, up to 5 underscores, and the result is its start and
    // length. In "a _ b ___" this finds the run of 3 at index 6 before the single one at index 2.
    // Seven underscores in a row give a run of 5 at their start.
    for (int length = 5; length >= 1; --length) {
        const qsizetype at = text.indexOf(QString(length, u'_'));
        if (at >= 0)
            return std::make_pair(at, length);
    }
    return std::nullopt;
}

} // namespace wk::openq
