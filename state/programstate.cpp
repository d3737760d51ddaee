/*
 * Keeps the points of one lesson run and formats them for display, along with text helpers shared
 * by question windows. The runner calls beginQuestion before it opens a window; the window calls
 * loadQuestion, then either finishQuestion, or takeDeduction with bookQuestion, or deferQuestion;
 * recordAnswer then adds the row for the result sheet. questionScored guards each slot so points
 * are booked at most once per run, and percentage and the labels read the running totals.
 * formatPoints gives two decimals with a chosen or system decimal separator.
 */
#include "programstate.h"

#include <QLocale>

#include <cmath>

namespace wk {

// Also empties lesson.questions and skipped, so the lesson's questions must be set again after the
// call; pupil, folders and the last result sheet stay.
void ProgramState::startRun()
{
    lesson.questions.clear();
    lesson.skipped.clear();
    questionPoints.fill(0);
    currentFullPoints = 0;
    currentPossible = 0;
    possiblePoints = 0;
    earnedPoints = 0;
    answeredCount = 0;
    questionScored.fill(false);
    runFinished = false;
    answers.clear();
    questionHeading.clear();
    questionLoaded = false;
    currentQuestion = 0;
    overwriteMode = false;
    lexiconLoaded = false;
    lesson.lessonLexiconDeduction = 0;
    lesson.lexiconDeductionSwitch = Value();
}

// questionPoints is left as it is; loadQuestion overwrites it, and recordAnswer ignores it while
// questionLoaded is false.
void ProgramState::beginQuestion(int index)
{
    currentQuestion = index;
    currentPossible = 0;
    questionHeading.clear();
    questionLoaded = false;
}

// Adds to possiblePoints on every call, so a question loaded twice counts twice unless
// deferQuestion gives the points back. Example: loadQuestion(3) then finishQuestion(2) adds 3
// possible and 2 earned.
void ProgramState::loadQuestion(double fullPoints, const QString& heading)
{
    questionHeading = heading;
    questionLoaded = true;
    questionPoints[currentQuestion] = fullPoints;
    possiblePoints += fullPoints;
    currentFullPoints = fullPoints;
    currentPossible = fullPoints;
}

// May take the points below 0; bookQuestion books at least 0. Example: 2 points with a deduction
// of 3 leave -1, and 0 is booked.
void ProgramState::takeDeduction(double deduction)
{
    questionPoints[currentQuestion] -= deduction;
}

void ProgramState::addFallbackPoints(double points)
{
    possiblePoints += points;
    currentPossible += points;
}

bool ProgramState::bookQuestion()
{
    if (questionScored[currentQuestion])
        return false;
    double& points = questionPoints[currentQuestion];
    // Clamps in the stored slot too, so the result sheet shows the same 0.
    if (points < 0)
        points = 0;
    earnedPoints += points;
    questionScored[currentQuestion] = true;
    return true;
}

// Replaces the slot with the earned points and counts the question as answered, unlike
// bookQuestion, which leaves answeredCount alone.
void ProgramState::finishQuestion(double earned)
{
    questionPoints[currentQuestion] = earned;
    earnedPoints += earned;
    questionScored[currentQuestion] = true;
    answeredCount += 1;
}

bool ProgramState::deferQuestion()
{
    if (questionScored[currentQuestion])
        return false;
    // Gives back the slot's current points, which deductions may already have lowered, and clears
    // what the question added.
    possiblePoints -= questionPoints[currentQuestion];
    currentPossible = 0;
    return true;
}

void ProgramState::recordAnswer(bool gaveUp)
{
    AnsweredQuestion answer;
    answer.number = currentQuestion + 1;
    answer.gaveUp = gaveUp;
    answer.file = lesson.questions.value(currentQuestion).trimmed();
    // -1 when the file name yields no type code.
    answer.type = questionTypeCode(answer.file).value_or(-1);
    // A question that was never loaded earned nothing and offered nothing.
    if (questionLoaded) {
        answer.heading = questionHeading;
        // What was booked: a question given up (or failing to open) earned
        // nothing, whatever its aids left in its points.
        answer.earned = questionScored[currentQuestion] ? questionPoints[currentQuestion] : 0;
        answer.possible = currentPossible;
    }
    // Without a heading the file name tells the teacher which question it was.
    if (answer.heading.isEmpty())
        answer.heading = lesson.questions.value(currentQuestion);
    answers.append(answer);
}

std::optional<double> ProgramState::percentage() const
{
    // With no possible points there is no percentage; percentLabel then shows 0.
    if (possiblePoints > 0)
        return earnedPoints / possiblePoints * 100;
    return std::nullopt;
}

QString ProgramState::pointsLabel(QChar sep) const
{
    return formatPoints(earnedPoints, sep) + QStringLiteral(" P von ") + formatPoints(possiblePoints, sep)
        + QStringLiteral(" P");
}

QString ProgramState::percentLabel(QChar sep) const
{
    return formatPoints(percentage().value_or(0), sep) + u'%';
}

QString formatPoints(double value, QChar decimalSeparator)
{
    // Negative totals can come from deductions; they keep their sign in
    // front ("-0,50"), where a blind "0" prefix would give "0-,50".
    const double rounded = std::round(std::abs(value) * 100) / 100;
    // Rounding the absolute value first means -0.504 gives "0.50" with the sign added, and -0.004
    // rounds to 0 and gets no sign.
    QString text = QString::number(rounded, 'f', 2);
    text.replace(u'.', decimalSeparator);
    if (value < 0 && rounded != 0)
        text.prepend(u'-');
    return text;
}

QChar systemDecimalSeparator()
{
    // A machine without a language setting ("C") gets the German comma: the
    // program speaks German, whatever the system left unset.
    const QLocale system = QLocale::system();
    // Checked before decimalPoint, so a C locale gives a comma rather than its point.
    if (system.language() == QLocale::C)
        return u',';
    const QString point = system.decimalPoint();
    return point.isEmpty() ? QChar(u',') : point.front();
}

QString formatPoints(double value)
{
    return formatPoints(value, systemDecimalSeparator());
}

namespace {

// Only blanks count as surrounding blanks here; line breaks stay.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only spaces are stripped; tabs and line breaks at the ends stay.
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString dotEverySecondLetter(const QString& text)
{
    QString result = trimBlanks(text);
    // Starts at index 1 and replaces every second character except spaces: "Winkel" becomes
    // "W.n.e.".
    for (qsizetype i = 1; i < result.size(); i += 2) {
        if (result[i] != u' ')
            result[i] = u'.';
    }
    return result;
}

QString hideEveryThirdLetter(const QString& text)
{
    QString result = trimBlanks(text);
    // Starts at index 2 and replaces every third character except spaces with character code 31:
    // in "Winkel", the 'n' and the 'l'.
    for (qsizetype i = 2; i < result.size(); i += 3) {
        if (result[i] != u' ')
            result[i] = QChar(31);
    }
    return result;
}

QString lineBreaksToSpaces(const QString& text)
{
    QString result = trimBlanks(text);
    for (QChar& ch : result) {
        // Each CR and LF becomes its own space, so "a\r\nb" gives "a  b"; collapseSpaces can
        // shrink that.
        if (ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    return result;
}

QString collapseSpaces(const QString& text)
{
    const QString trimmed = trimBlanks(text);
    QString result;
    result.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        // Drops each space that follows a space, so "a   b" becomes "a b".
        if (i > 0 && trimmed[i] == u' ' && trimmed[i - 1] == u' ')
            continue;
        result.append(trimmed[i]);
    }
    return result;
}

} // namespace wk
