/*
 * Turns the points of a running or finished lesson into feedback. judge maps the percentage onto
 * one of eight bands, which yields a picture, colours and a remark chosen by how many questions
 * were answered, plus a bar width. The state overload lets a test show its percentage only once
 * the run is finished. lessonEnd builds the closing result text from the lesson's own thresholds
 * and texts, and it decides whether the error file may be deleted.
 */
#include "judgement.h"

#include "programstate.h"

#include <cmath>

namespace wk {

namespace {

// A percentage range with its picture, optional fill and text colours, and five remarks indexed by
// stageOf; judge puts the whole percentage in front of a remark, which is why each one starts with
// '%'.
struct Band {
    double below; // upper limit of the band (exclusive)
    int picture;
    // In judge, a missing fill falls back to blue and a missing text colour to white.
    std::optional<quint32> fill;
    std::optional<quint32> text;
    std::array<const char*, 5> stages;
};

// Bands from the lowest up; the last one is 100 percent and more.
const Band kBands[] = {
    {20, 4, colour::kRed, colour::kRed,
     {"%, das ist lausig, aber du kannst es noch schaffen!", "%, das ist bis jetzt keine Leistung. Tu was!",
      "% ist ungenügend. Tu was!", "% ist ausgesprochen dünn nach so vielen Fragen.",
      "% ist ein ganz schön dünnes Brett, das du bohrst."}},
    {40, 4, colour::kRed, colour::kRed,
     {"% der Punkte ist nicht berühmt. Hänge dich rein!", "% der Punkte sind zu wenig. Bleib dran und mach was draus!",
      "% Treffer sind zu wenig. Verbessere dich!", "% Richtige; leider nicht allzu viel. Hol noch was raus!",
      "% Treffer; das ist am Schluss ausgesprochen mager."}},
    {50, 4, colour::kRed, std::nullopt,
     {"% Treffer; das ist bis jetzt zu wenig.", "% Treffer; das kann noch werden. Bleib am Ball!",
      "% Treffer ist zu wenig. Streng dich mehr an!", "% Richtige; leider nicht allzu viel.",
      "% Treffer; das ist am Schluss ausgesprochen mager."}},
    {60, 1, colour::kYellow, colour::kYellow,
     {"% Richtige - vor dir liegt noch Arbeit.", "% der Punkte - es gibt noch viel zu tun!",
      "% Treffer sind zu wenig. Tu was!", "% Treffer sind nicht das Gelbe vom Ei.",
      "% Treffer. Das ist mir auf der Zielgeraden zu wenig!"}},
    {75, 2, colour::kYellow, colour::kYellow,
     {"% Richtige, hier ist noch viel Luft drin. Tu was!", "% sind nicht übel. Du musst aber besser werden.",
      "% Treffer sind etwas zu wenig. Streng dich mehr an!",
      "% Richtige sind nicht allzu berauschend. Reiß es raus!",
      "% Treffer; das ist im Endspurt noch nicht der Hit."}},
    {90, 3, colour::kGreen, colour::kGreen,
     {"% Richtige sind für den Anfang recht ordentlich.", "%, das kann sich bis jetzt sehen lassen.",
      "% Treffer sind ganz gut. Mach mehr daraus!", "% richtige Fragen sind ordentlich. Bleib dran!",
      "% Treffer sind ganz gut. Häng´ dich nochmal voll rein!"}},
    {100, 0, colour::kBlue, colour::kBlue,
     {"% Treffer, das ist gut! Hoffentlich war das kein Zufall!",
      "% Richtige, bis jetzt beinahe eine Spitzenleistung!", "% Treffer sind gut. Mache noch mehr daraus",
      "% sind richtig; klasse und bleib am Ball!", "% Treffer sind beinahe spitze; du bist gleich am Ziel!"}},
    {INFINITY, 0, std::nullopt, colour::kBlue,
     {"% ist für den Anfang toll. Bleib dran!", "% sind absolut fehlerfrei. Weiter so!",
      "% Treffer. Das wird eine Spitzenleistung!", "% Richtige, super nach so vielen Fragen!",
      "% Treffer, eine Superleistung in der Zielgeraden."}},
};

// Maps the count of answered questions to a remark index in steps of five: 0–5 give 0, 6–10 give
// 1, 12 gives 2, and anything above 20 gives 4.
int stageOf(int answered)
{
    if (answered <= 5)
        return 0;
    if (answered <= 10)
        return 1;
    if (answered <= 15)
        return 2;
    if (answered <= 20)
        return 3;
    return 4;
}

// Written like the program's number output: a leading blank for positive
// numbers, the German decimal comma, no trailing zeros ("83,33", "100").
QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 2);
    // Example: 83.333 becomes "83.33" and then " 83,33"; 100 becomes "100.00", is chopped to
    // "100." and then "100". The contains('.') test stops the chopping before any zero of the
    // integer part.
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    text.replace(u'.', u',');
    // Zero also gets the leading blank, while a negative value shows its minus sign instead.
    return value >= 0 ? u' ' + text : text;
}

} // namespace

double round2(double value)
{
    // Rounds to the nearest hundredth, with halves going away from zero as std::round does;
    // 83.3333 gives 83.33.
    return std::round(value * 100) / 100;
}

Judgement judge(std::optional<LessonMode> mode, double possible, double earned, int answered)
{
    Judgement j;
    // In test mode, or when no points are possible, percentage keeps the value Judgement starts
    // with.
    if (mode != LessonMode::Test && possible > 0)
        j.percentage = round2(earned / possible * 100);
    // Truncates, so 83.99 shows as 83.
    j.shownNumber = static_cast<int>(std::trunc(j.percentage));

    // Picks the first band whose exclusive limit exceeds the percentage: 75 is not below 75, so it
    // lands in the band up to 90. The INFINITY limit catches 100 and more.
    const Band* band = &kBands[0];
    for (const Band& b : kBands) {
        band = &b;
        if (j.percentage < b.below)
            break;
    }
    j.picture = band->picture;
    j.fill = band->fill.value_or(colour::kBlue);
    j.textColour = band->text.value_or(colour::kWhite);
    // Example: 83 with 12 answered gives "83" followed by the stage-2 remark of the band up to 90.
    j.text = QString::number(j.shownNumber) + QString::fromUtf8(band->stages[stageOf(answered)]);

    if (j.percentage > 0) {
        // Below 2 % the formula would give a negative width; the bar then
        // shows as a sliver instead of jumping to a larger size.
        j.barWidthTwips = std::max(1, j.shownNumber * kBarFrameTwips / 100 - 60);
    } else {
        // A percentage of zero or less draws a one-twip black bar, whatever colour the band chose.
        j.barWidthTwips = 1;
        j.fill = colour::kBlack;
    }
    return j;
}

Judgement judge(const ProgramState& state)
{
    // A test keeps its percentage to itself only while it runs: once it is
    // over, "Ergebnis" judges it like any lesson.
    auto mode = state.lesson.head.lessonMode();
    if (state.runFinished && mode == LessonMode::Test)
        mode = LessonMode::Uebung;
    return judge(mode, state.possiblePoints, state.earnedPoints, state.answeredCount);
}

QString lessonJudgementText(const Lesson& lesson, double q)
{
    QString text;
    // Each threshold that q reaches overwrites the text, so the smallest k reached wins; with
    // thresholds 90, 75, 60, 45 and 30, q = 70 ends on k = 2.
    for (int k = 4; k >= 0; --k) {
        if (q >= lesson.thresholds[k].toNumber())
            text = lesson.judgementTexts[k];
    }
    // Below the threshold at index 4, the sixth text applies.
    if (q < lesson.thresholds[4].toNumber())
        text = lesson.judgementTexts[5];
    // 100 or more replaces any lesson text with a fixed praise.
    if (q >= 100)
        text = QStringLiteral("Fehlerfrei und volle Punktzahl in dieser Runde. Weiter so!");
    return text;
}

LessonEnd lessonEnd(const ProgramState& state)
{
    LessonEnd end;
    end.withPoints = state.possiblePoints > 0;
    // The result window's text keeps its line breaks as LF CR.
    const QString br = QStringLiteral("\n\r");
    if (end.withPoints) {
        // Rounded the same way as in judge, so the text and the deletion check use the same
        // two-decimal value.
        end.percentage = round2(state.earnedPoints / state.possiblePoints * 100);
        end.resultText = br + QStringLiteral("Du hast ") + plainNumber(end.percentage)
            + QStringLiteral("% der Punkte erreicht!") + br + br;
    } else {
        // Information pages only: there were no points to reach.
        end.resultText = br;
    }
    // Without possible points, percentage stays at LessonEnd's starting value, and that value also
    // picks the judgement text.
    end.resultText += lessonJudgementText(state.lesson, end.percentage);
    // Because of the rounding, 99.996 % counts as 100; the answered count must also reach the
    // question count.
    end.deleteErrorFile = end.percentage == 100 && state.answeredCount >= state.questionCount();
    return end;
}

QString repeatErrorFileMessage()
{
    return QStringLiteral("Du solltest die Fehlerdatei noch einmal durcharbeiten. Klicke im Hauptmenü auf das "
                          "Wiederholungssymbol rechts unten!");
}

QString allAnsweredMessage()
{
    return QStringLiteral("Alle Fragen wurden beantwortet, du kannst jetzt die Auswertung betrachten und dein "
                          "Ergebnis ausdrucken.");
}

} // namespace wk
