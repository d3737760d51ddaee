/*
 * Holds the gap-text rules that need no widgets: finding the word or gap marker at a position,
 * filling a gap while keeping earlier fills in place, counting what is still open, scoring an
 * attempt, and building the German messages and comparison texts. The answer keeps the current
 * text and, for each gap, the chosen entry and the span it takes in that text; fillGap keeps those
 * spans consistent after each insertion. evaluateGapText reads and changes the shared program
 * state and asks through the prompt, and its verdict says whether to retry, give up or finish.
 */
#include "gaptextlogic.h"

#include "framelogic.h"
#include "programstate.h"
#include "prompt.h"

#include <algorithm>

namespace wk {

namespace {

bool isBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Returns the word under position together with the spaces and tabs after it. Example: in "ab [3]
// cd" position 4 walks back to 3 and forward to 6, then over the blank to 7, giving {3, 4}.
// Position is clamped into the text, and empty text gives a default selection.
GapSelection wordAt(const QString& text, int position)
{
    const int size = static_cast<int>(text.size());
    if (size == 0)
        return {};
    position = std::clamp(position, 0, size - 1);
    if (isBreak(text[position]) && position > 0 && !isBreak(text[position - 1]))
        position -= 1; // just after a word: that word
    int start = position;
    int end = position;
    // Between words the span starts at the break and covers only the blanks that follow, so on a
    // newline it has length zero.
    if (isBreak(text[position])) {
        while (end < size && isBlank(text[end]))
            ++end;
        return {start, end - start};
    }
    while (start > 0 && !isBreak(text[start - 1]))
        --start;
    while (end < size && !isBreak(text[end]))
        ++end;
    while (end < size && isBlank(text[end]))
        ++end;
    return {start, end - start};
}

// Cuts a word selection down to a three-character marker. Traces: "[3] " (length 4) becomes
// {start, 3} with locked false; "\"[3]\" " (length 6) becomes start + 1, length 3, locked true; an
// exact "[3]" keeps locked true; a word not starting with '[' becomes length 0, locked true.
MarkedGap adjustGapSelection(const QString& text, GapSelection s)
{
    MarkedGap m{s, true};
    if (m.selection.length == 5 || m.selection.length == 6) {
        m.selection.length = 5;
        m.locked = false;
    }
    if (text.mid(m.selection.start, m.selection.length).startsWith(QStringLiteral("\"["))) {
        m.selection.start += 1;
        m.selection.length = 3;
        m.locked = true;
    }
    if (m.selection.length > 3) {
        m.selection.length = 3;
        m.locked = false;
    }
    // Only the leading '[' is checked here; selectedGap checks the digit and the closing bracket.
    if (!text.mid(m.selection.start, m.selection.length).startsWith(u'[')) {
        m.selection.length = 0;
        m.locked = true;
    }
    return m;
}

// Finds only the first "[digit]" in the text. Once fillGap has replaced that marker, the same
// digit finds nothing.
std::optional<GapSelection> gapMarker(const QString& text, int digit)
{
    const qsizetype at = text.indexOf(QStringLiteral("[%1]").arg(digit));
    if (at < 0)
        return std::nullopt;
    return GapSelection{static_cast<int>(at), 3};
}

// Accepts only a three-character span inside the text shaped "[1]" to "[9]" and returns its digit:
// "[7]" gives 7, while "[0]" and "[a]" give nothing.
std::optional<int> selectedGap(const QString& text, GapSelection s)
{
    if (s.length != 3 || s.start < 0 || s.start + 3 > text.size())
        return std::nullopt;
    const QString marker = text.mid(s.start, 3);
    if (marker[0] != u'[' || marker[2] != u']' || marker[1] < u'1' || marker[1] > u'9')
        return std::nullopt;
    return marker[1].unicode() - u'0';
}

// Gap numbers outside 1 to 9 are ignored. After the replacement, every filled span that starts
// after the selection moves by the change in length, so the spans stay on their words. Example:
// filling "[2]" with "Haus" shifts later spans by 4 - 3 = 1. The gap's own entry and span are then
// overwritten, so refilling a gap keeps only the newest span.
void fillGap(GapTextAnswer& answer, GapSelection selection, int gap, const QString& choice)
{
    if (gap < 1 || gap > 9)
        return;
    answer.currentText.replace(selection.start, selection.length, choice);
    const int shift = static_cast<int>(choice.size()) - selection.length;
    for (GapSelection& other : answer.filled) {
        if (other.length > 0 && other.start > selection.start)
            other.start += shift;
    }
    answer.entries[gap - 1] = choice;
    answer.filled[gap - 1] = {selection.start, static_cast<int>(choice.size())};
}

// Matches the selection exactly against the filled spans and returns the lowest matching gap
// number; empty spans never match.
std::optional<int> filledGapAt(const GapTextAnswer& answer, GapSelection selection)
{
    for (int n = 0; n < 9; ++n) {
        if (answer.filled[n].length > 0 && answer.filled[n] == selection)
            return n + 1;
    }
    return std::nullopt;
}

// The span covers its start but not its end, so {10, 4} holds positions 10 to 13.
std::optional<int> filledGapHolding(const GapTextAnswer& answer, int position)
{
    for (int n = 0; n < 9; ++n) {
        const GapSelection& f = answer.filled[n];
        if (f.length > 0 && position >= f.start && position < f.start + f.length)
            return n + 1;
    }
    return std::nullopt;
}

int gapDigitOf(int key, const QString& text, bool keypad)
{
    // Keypad digits, and any key that is not a gap number, give 0.
    if (keypad)
        return 0;
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    // Shift with a digit gives the symbol above it; on a German keyboard
    // these are the symbols of the keys 1 to 9.
    static const QString shifted = QStringLiteral("!\"§$%&/()");
    // Only a key text of one character is looked up, and its index plus one is the gap: "!" gives
    // 1, "(" gives 8.
    const qsizetype at = text.size() == 1 ? shifted.indexOf(text[0]) : -1;
    return at >= 0 ? static_cast<int>(at) + 1 : 0;
}

// Counts every three-character pattern of '[', any character, and ']' left in the text; i + 2 <
// size keeps the look-ahead inside the text.
int unfilledGaps(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == u'[' && text[i + 2] == u']')
            ++count;
    }
    return count;
}

QString gapBoxText(const QString& fileText)
{
    QString text = fileText;
    // CRLF pairs are replaced first, so that a pair turns into one newline rather than two.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString gapTextGiveUpQuestion()
{
    return QStringLiteral("Du hast noch gar keine Lücken ausgefüllt. Willst du die Punkte tatsächlich verschenken?");
}

// errors includes the gaps left empty, so errors minus unfilled is the number of wrongly filled
// gaps. The wording depends on whether more than one attempt is left or only one, and on whether
// zero, one or several gaps are unfilled.
QString gapTextRetryMessage(int errors, int unfilled, double attemptsLeft)
{
    using frame::numberText;
    const QString w = numberText(errors - unfilled);
    const QString u = numberText(unfilled);
    const QString r = numberText(attemptsLeft);
    if (attemptsLeft > 1) {
        if (unfilled == 0)
            return QStringLiteral("Achtung,") + numberText(errors)
                + QStringLiteral(" Fehler; denke noch einmal nach. Du hast noch") + r + QStringLiteral(" Versuche.");
        if (unfilled == 1)
            return QStringLiteral("Achtung,") + w + QStringLiteral(" Fehler;") + u
                + QStringLiteral(" Lücke wurde nicht bearbeitet. Probiere es noch einmal. Du hast noch") + r
                + QStringLiteral(" Versuche.");
        return QStringLiteral("Achtung,") + w + QStringLiteral(" Fehler;") + u
            + QStringLiteral(" Lücken wurden nicht bearbeitet. Versuche es noch einmal.Du hast noch") + r
            + QStringLiteral(" Versuche.");
    }
    if (unfilled == 0)
        return QStringLiteral("Achtung,") + numberText(errors)
            + QStringLiteral(" Fehler; denke noch einmal nach. Du hast noch") + r + QStringLiteral(" Versuch.");
    if (unfilled == 1)
        return QStringLiteral("Achtung,") + w
            + QStringLiteral(" Fehler. Eine Lücke wurde nicht bearbeitet. Versuche es noch einmal. Du hast nur noch "
                             "einen Versuch.");
    return QStringLiteral("Achtung,") + w + QStringLiteral(" Fehler;") + u
        + QStringLiteral(" Lücken wurden nicht bearbeitet. Probiere es noch einmal. Du hast nur noch einen Versuch.");
}

QString gapTextPraise(int questionNumber)
{
    // Even question numbers get the first praise, odd numbers the second.
    return questionNumber % 2 == 0 ? QStringLiteral("Bravo, alles ist richtig!")
                                   : QStringLiteral("Super, alle Ergänzungen stimmen!");
}

// Counts the gaps whose non-empty entry equals the expected text, and counts the attempt before
// deciding. If no choice has been made at all, the player is asked whether to give the points
// away: no takes the attempt back and returns a verdict left at its defaults; yes sets the
// question's points to 0.
GapTextVerdict evaluateGapText(const GapTextQuestion& q, GapTextAnswer& answer, ProgramState& state, Prompt& prompt)
{
    GapTextVerdict verdict;
    int right = 0;
    for (int n = 0; n < 9; ++n) {
        if (!answer.entries[n].isEmpty() && answer.entries[n] == q.gaps[n].expected)
            ++right;
    }
    answer.attempts += 1;
    // A reference into the shared per-question table, so the changes below are written straight
    // into the program state.
    double& points = state.questionPoints[state.currentQuestion];
    if (!answer.chosen) {
        if (!prompt.askYesNo(gapTextGiveUpQuestion())) {
            answer.attempts -= 1;
            return verdict;
        }
        points = 0;
        verdict.step = GapTextVerdict::Step::GaveUp;
        return verdict;
    }
    // Errors are counted against the file's gap count: with 5 gaps and 3 right there are 2 errors.
    verdict.errors = static_cast<int>(q.gapCount.toNumber()) - right;
    const int unfilled = unfilledGaps(answer.currentText);
    const bool test = state.lesson.head.lessonMode() == LessonMode::Test;
    const double allowed = q.attemptsAllowed.toNumber();
    // Outside test mode a wrong answer is sent back while attempts stay below the allowed number.
    // Example: with 3 allowed, after the second try attempts is 2, one attempt is left, and the
    // single-attempt wording is used.
    if (!test && verdict.errors > 0 && answer.attempts < allowed) {
        prompt.message(gapTextRetryMessage(verdict.errors, unfilled, allowed - answer.attempts),
                       PromptIcon::Information);
        verdict.step = GapTextVerdict::Step::Retry;
        return verdict;
    }
    if (test)
        prompt.message(gaptexttext::testMessage());
    else if (verdict.errors <= 0)
        // Praise is no warning: it comes with the information icon.
        prompt.message(gapTextPraise(state.currentQuestion + 1), PromptIcon::Information);
    // The deduction is taken from the points already stored for the question, once per wrong gap:
    // 2 errors at 1.5 take off 3.
    if (verdict.errors >= 1)
        points -= verdict.errors * q.deductionPerWrongGap;
    verdict.step = GapTextVerdict::Step::Completed;
    return verdict;
}

Comparison compareTexts(int errors, const QString& solution, const QString& current, bool afterEvaluation)
{
    Comparison c;
    c.heading = QStringLiteral("Du hast") + frame::numberText(errors)
        + QStringLiteral(" Fehler gemacht. Vergleiche bitte die Texte.");
    // Each pane starts with a spaced-out heading on its own line, indented with blanks; after the
    // evaluation the indents are 22 and 23, otherwise 25 and 27.
    const QString solutionHeading = QString(afterEvaluation ? 22 : 25, u' ') + QStringLiteral("L ö s u n g");
    const QString mineHeading = QString(afterEvaluation ? 23 : 27, u' ') + QStringLiteral("D e i n  T e x t");
    c.solution = solutionHeading + kCrLf + solution;
    c.mine = mineHeading + kCrLf + current;
    return c;
}

Comparison compareEntries(int errors, const GapTextQuestion& q, const std::array<QString, 9>& entries)
{
    Comparison c;
    c.heading = QStringLiteral("Du hast") + frame::numberText(errors)
        + QStringLiteral(" Fehler gemacht. Vergleiche bitte die Eingaben.");
    c.solution = QStringLiteral("Richtige Eingaben") + kCrLf;
    c.mine = QStringLiteral("Deine Eingaben") + kCrLf;
    // Lists one line per gap up to the file's gap count, clamped to 0 to 9 so the loop stays
    // within the nine gaps; an empty entry is shown as "Keine Eingabe".
    const int count = std::clamp(static_cast<int>(q.gapCount.toNumber()), 0, 9);
    for (int n = 0; n < count; ++n) {
        const QString number = QString::number(n + 1) + QStringLiteral(": ");
        c.solution += kCrLf + number + q.gaps[n].expected;
        c.mine += kCrLf + number + (entries[n].isEmpty() ? QStringLiteral("Keine Eingabe") : entries[n]);
    }
    return c;
}

double gapTextPointSize(int fileSize)
{
    return fileSize == 0 ? 13.5 : fileSize;
}

namespace gaptexttext {
// Fixed German help, hover and prompt texts for the window and its panels.
QString typeHelp()
{
    return QStringLiteral("Ziffer eingeben oder Doppelklick auf Zahl in Klammern, z.B. [1]. Dann mit der Maus die "
                          "Lösung unten aussuchen.");
}
QString frameCaption()
{
    return QStringLiteral("Lücke mit Doppelklick markieren oder Nummer der Lücke eingeben. Inhalt  mit Mausklick "
                          "unten aussuchen.");
}
QString textHover()
{
    return QStringLiteral("Doppelklick auf Platzhalter markiert, dann richtigen Text aus den Textfeldern durch Klick "
                          "aussuchen.");
}
QString panelHover() { return QStringLiteral("Klick fügt Wort in markierte Lücke ein."); }
QString repeatHover() { return QStringLiteral("Ich will nochmal neu anfangen."); }
QString startAgainQuestion()
{
    return QStringLiteral("Willst du alle Eingaben rückgängig machen und nochmal neu anfangen?");
}
QString testMessage() { return QStringLiteral("Keine Antwort im Test. Bitte Ok-Knopf drücken!"); }
} // namespace gaptexttext

} // namespace wk
