/*
 * Builds the German texts, numbers and layout values for a question's frame, and decides when an
 * aid is charged and how a finished question is booked. Number labels all start from numberText,
 * which keeps a one-character sign column; trimmed and a leading '0' adjust that form for each
 * caller. chargeAid and Completion share one ProgramState: an aid asks the pupil through Prompt
 * before the deduction is taken, and the error file is fed only for questions that were not fully
 * earned outside test mode.
 */
#include "framelogic.h"

#include "errorfile.h"
#include "judgement.h"
#include "picturefit.h"
#include "programstate.h"
#include "prompt.h"
#include "zotefile.h"

#include <cmath>

namespace wk {

namespace frame {

QString numberText(double value)
{
    QString digits = QString::number(std::abs(value), 'g', 15);
    // Tiny values can vanish here. For 1e-12, 'f' gives "0.0000000000", which is trimmed down to
    // "0" and returned as " 0".
    if (digits.contains(u'e')) // very large or small values keep a plain form
        digits = QString::number(std::abs(value), 'f', 10);
    // Zeros are stripped only when there is a fraction, so "100" keeps its zeros.
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    digits.replace(u'.', u','); // the pupil reads German numbers
    // A value that prints as zero always gets the space, so a tiny negative value never shows as
    // "-0".
    if (digits == u"0")
        return QStringLiteral(" 0");
    return (value < 0 ? u'-' : u' ') + digits;
}

QString roundedNumberText(double value)
{
    return numberText(round2(value));
}

// Removes only the space in the sign column; a leading '-' is kept.
QString trimmed(const QString& text)
{
    return text.startsWith(u' ') ? text.mid(1) : text;
}

namespace {
QString deductionQuestion(const QString& amount)
{
    return QStringLiteral("Du akzeptierst einen Abzug von ") + amount + QStringLiteral(" P ?");
}
} // namespace

QString tipDeductionQuestion(double deduction)
{
    const QString text = roundedNumberText(deduction);
    // Compares the unrounded deduction with 1, while the viewer variant compares the rounded one,
    // so the two can differ near 1. Below 1 the leading zero is restored: 0.5 becomes "0,5". At 1
    // or above, the text keeps its sign column.
    return deductionQuestion(deduction < 1 ? u'0' + trimmed(text) : text);
}

QString viewerDeductionQuestion(double deduction)
{
    const QString text = trimmed(roundedNumberText(deduction));
    return deductionQuestion(round2(deduction) < 1 ? u'0' + text : text);
}

bool freeHelp(const ProgramState& state)
{
    // With no points possible, or in a test, help is never free.
    if (state.possiblePoints <= 0 || state.lesson.head.lessonMode() == LessonMode::Test)
        return false;
    // Free while the pupil has earned at most half, e.g. 4 of 10 points gives 40.
    return round2(state.earnedPoints / state.possiblePoints * 100) <= 50;
}

bool chargeAid(ProgramState& state, Prompt& prompt, double deduction, bool tipStyle)
{
    // Aids end with the completion: a question whose points are booked is
    // never charged again.
    if (state.scored(state.currentQuestion))
        return false;
    // A zero deduction is taken without asking; the result is true only when a deduction was
    // taken.
    if (deduction != 0) {
        const QString question = tipStyle ? tipDeductionQuestion(deduction) : viewerDeductionQuestion(deduction);
        if (!prompt.askYesNo(question))
            return false;
    }
    state.takeDeduction(deduction);
    return true;
}

PictureLayout questionPicture(QSizeF loaded, double scale)
{
    // A scale of 0 is treated as 1.
    if (scale == 0)
        scale = 1;
    PictureLayout layout;
    layout.size = fitPicture(loaded, 3200 * scale, 3600 * scale);
    // Right-aligns the fitted picture 240 units from the window's right edge.
    layout.left = kWindowWidth - layout.size.width() - 240;
    return layout;
}

int questionTextWidth(std::optional<double> pictureWidth)
{
    return pictureWidth ? static_cast<int>(kWindowWidth - *pictureWidth - 800) : kTextWidthWithoutPicture;
}

QString pointsPressed(double questionPoints)
{
    QString text = trimmed(numberText(round2(questionPoints)));
    // Labels longer than five characters are cut to four. Below 1, a '0' is prefixed to at most
    // three characters: 0.25 becomes ",25", then "0,25".
    if (text.size() > 5)
        text = text.left(4);
    if (questionPoints < 1)
        text = u'0' + text.left(3);
    return text + QStringLiteral(" P");
}

QString pointsReleased(double fullPoints)
{
    return trimmed(numberText(fullPoints)) + QStringLiteral(" P");
}

QString pointsAtOpening(double fullPoints)
{
    return numberText(fullPoints) + QStringLiteral(" P");
}

QString typeHelpTitle(const QString& questionPath)
{
    return QStringLiteral("Kleine Hilfe - Datei: ") + questionPath.toUpper();
}

QString outsideProgramQuestion(const QString& description)
{
    return description + QStringLiteral("\r\nWillst du das Programm starten?");
}

QString outsideProgramFailure(const QString& command)
{
    return QStringLiteral("Ich kann das Programm ") + command.toUpper()
        + QStringLiteral(" nicht starten und schalte den Aufruf für die übrigen Fragen ab.");
}

QString outsideProgramHover(const QString& command)
{
    return QStringLiteral("Startet Programm ") + command.toUpper() + QStringLiteral(" - F1 holt Hilfe zum Fragentyp.");
}

bool wordFilterRejects(const ProgramState& state, Prompt& prompt, const QString& text)
{
    // Rereads the filter file on every call.
    const WordFilter filter = readWordFilter(state.programFolder + QStringLiteral("\\") + kWordFilterFileName);
    const std::optional<QString> entry = filter.findIn(text);
    if (!entry)
        return false;
    prompt.message(QStringLiteral("Diese Teilantwort < ") + *entry + QStringLiteral(" > lässt zu wünschen übrig!"),
                   PromptIcon::Critical, QStringLiteral("Du kannst sicher nachdenklicher formulieren!"));
    prompt.message(QStringLiteral("Ich erlaube mir, deine Formulierung zu löschen ..."), PromptIcon::Information);
    // True tells the caller that the pupil's wording is to be deleted.
    return true;
}

namespace hover {
QString points() { return QStringLiteral("Klick zeigt die Punkte, die in der Aufgabe noch zu erreichen sind."); }
QString tips() { return QStringLiteral("Hier gibt es Tipps und Hilfe zu der Frage."); }
QString typeHelp() { return QStringLiteral("Hier gibt es Hilfe, was zu tun ist."); }
QString submit() { return QStringLiteral("Hiermit schickst du die Antwort endgültig ab."); }
QString defer() { return QStringLiteral("Du willst die Aufgabe später bearbeiten."); }
QString lexicon() { return QStringLiteral("Hier kannst du nachlesen."); }
QString notes() { return QStringLiteral("Hier kannst du etwas aufschreiben, was du dir nicht merken kannst."); }
QString preview() { return QStringLiteral("Vergrößere mich durch Mausklick!"); }
} // namespace hover

} // namespace frame

bool Completion::book(ProgramState& state)
{
    return state.bookQuestion();
}

bool Completion::needsErrorFile(const ProgramState& state)
{
    return state.lesson.head.lessonMode() != LessonMode::Test
        && state.currentFullPoints > state.questionPoints[state.currentQuestion];
}

bool Completion::feedErrorFile(const ProgramState& state)
{
    // Returns true when no entry is needed, so false comes only from ErrorFile::add.
    if (!needsErrorFile(state))
        return true;
    return ErrorFile(state.workingFolder).add(state.lesson.questions.value(state.currentQuestion));
}

Feedback chooseFeedback(double questionPoints, double fullPoints, int questionIndex, const FeedbackCaptions& c,
                        const QString& textAll, const QString& textOtherwise)
{
    const bool odd = questionIndex % 2 == 1;
    // Uses exact equality, so a question worth 0 with 0 earned counts as All. Captions alternate
    // with the parity of the question index.
    if (questionPoints == fullPoints)
        return {Feedback::Outcome::All, odd ? c.allOdd : c.allEven, 0xFF0000, textAll};
    if (questionPoints <= 0)
        return {Feedback::Outcome::None, odd ? c.noneOdd : c.noneEven, 0x0000FF, textOtherwise};
    return {Feedback::Outcome::Some, odd ? c.someOdd : c.someEven, 0x008000, textOtherwise};
}

} // namespace wk
