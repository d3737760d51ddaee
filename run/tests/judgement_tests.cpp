/*
 * Table-driven checks of judge() and lessonEnd(). Each judge case fixes the mode, possible and
 * earned points and the answer count, then compares the text, picture index, fill and text colours
 * and bar width. The lessonEnd cases build an ended run and compare the result text and whether
 * the error file is deleted.
 */
#include "judgement.h"
#include "programstate.h"

#include <gtest/gtest.h>

using namespace wk;

// The cases sit on band edges. 39996 of 100000 expects the 40 % text and a bar of 1764, while
// 39994 expects 39 % and a bar of 1718, so the value is rounded before a band is chosen. Test mode
// with full points and a run with no possible points both expect the 0 % text and a bar of 1. At 1
// % the bar stays 1 instead of growing.
TEST(Judgement, BandsStagesColoursAndBar)
{
    struct Case {
        const char* name;
        std::optional<LessonMode> mode;
        double possible, earned;
        int answered;
        const char* text;
        int picture;
        quint32 fill, textColour;
        int bar;
    } cases[] = {
        {"7 of 10 after 6", LessonMode::Uebung, 10, 7, 6, "70% sind nicht übel. Du musst aber besser werden.", 2,
         colour::kYellow, colour::kYellow, 3132},
        {"39.996 rounds up into 40..50", LessonMode::Uebung, 100000, 39996, 3,
         "40% Treffer; das ist bis jetzt zu wenig.", 4, colour::kRed, colour::kWhite, 1764},
        {"39.994 stays in 20..40", LessonMode::Uebung, 100000, 39994, 3,
         "39% der Punkte ist nicht berühmt. Hänge dich rein!", 4, colour::kRed, colour::kRed, 1718},
        {"45 % after 19, stage D, white", LessonMode::Kurs, 20, 9, 19, "45% Richtige; leider nicht allzu viel.", 4,
         colour::kRed, colour::kWhite, 1992},
        {"Test mode shows 0 and a black sliver", LessonMode::Test, 10, 10, 4,
         "0%, das ist lausig, aber du kannst es noch schaffen!", 4, colour::kBlack, colour::kRed, 1},
        {"no possible points", LessonMode::Uebung, 0, 0, 0, "0%, das ist lausig, aber du kannst es noch schaffen!",
         4, colour::kBlack, colour::kRed, 1},
        {"100 % after 21, stage E", LessonMode::Uebung, 4, 4, 21,
         "100% Treffer, eine Superleistung in der Zielgeraden.", 0, colour::kBlue, colour::kBlue, 4500},
        {"90 % blue, stage C", LessonMode::Uebung, 10, 9, 15, "90% Treffer sind gut. Mache noch mehr daraus", 0,
         colour::kBlue, colour::kBlue, 4044},
        {"75 % green", LessonMode::Uebung, 4, 3, 1, "75% Richtige sind für den Anfang recht ordentlich.", 3,
         colour::kGreen, colour::kGreen, 3360},
        {"50 % yellow, picture 1", LessonMode::Uebung, 2, 1, 16, "50% Treffer sind nicht das Gelbe vom Ei.", 1,
         colour::kYellow, colour::kYellow, 2220},
        {"1 % keeps a sliver, not a wide bar", LessonMode::Uebung, 100, 1, 2,
         "1%, das ist lausig, aber du kannst es noch schaffen!", 4, colour::kRed, colour::kRed, 1},
    };
    for (const Case& c : cases) {
        // Each field is compared on its own, with the case name streamed after it, so a failure
        // names its case and every mismatch of that case is shown.
        const Judgement j = judge(c.mode, c.possible, c.earned, c.answered);
        EXPECT_EQ(j.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(j.picture, c.picture) << c.name;
        EXPECT_EQ(j.fill, c.fill) << c.name;
        EXPECT_EQ(j.textColour, c.textColour) << c.name;
        EXPECT_EQ(j.barWidthTwips, c.bar) << c.name;
    }
}

namespace {

// Five thresholds and six texts: X0 is picked at 90 % or more, X1 at 75, X2 at 50, X3 at 30, X4 at
// 10, and X5 below 10. For example, 5 of 8 is 62.5 %, which reaches 50 but not 75, and gives X2.
ProgramState endedRun(double possible, double earned, int answered, int questions)
{
    ProgramState s;
    s.possiblePoints = possible;
    s.earnedPoints = earned;
    s.answeredCount = answered;
    for (int i = 0; i < questions; ++i)
        s.lesson.questions.append(QStringLiteral("F%1.001").arg(i));
    s.lesson.thresholds = {Value::number(90), Value::number(75), Value::number(50), Value::number(30),
                           Value::number(10)};
    s.lesson.judgementTexts = {"X0", "X1", "X2", "X3", "X4", "X5"};
    return s;
}

} // namespace

TEST(LessonEnd, ResultTextAndErrorFileDecision)
{
    // The break is a newline followed by a carriage return, in that order, as the expected texts
    // are built.
    const QString br = QStringLiteral("\n\r");
    struct Case {
        const char* name;
        ProgramState state;
        QString text;
        bool deleteErrorFile;
    } cases[] = {
        {"62.5 % picks X2", endedRun(8, 5, 4, 4), br + "Du hast  62,5% der Punkte erreicht!" + br + br + "X2", false},
        {"5 % picks X5", endedRun(20, 1, 4, 4), br + "Du hast  5% der Punkte erreicht!" + br + br + "X5", false},
        {"two thirds", endedRun(3, 2, 3, 3), br + "Du hast  66,67% der Punkte erreicht!" + br + br + "X2", false},
        {"100 % is faultless and drops the error file", endedRun(4, 4, 4, 4),
         br + "Du hast  100% der Punkte erreicht!" + br + br
             + "Fehlerfrei und volle Punktzahl in dieser Runde. Weiter so!",
         true},
        // Information pages only: no points to speak of, only the lesson's
        // text for what it reached.
        {"no possible points: no points line", endedRun(0, 0, 2, 2), br + "X5", false},
    };
    for (const Case& c : cases) {
        const LessonEnd end = lessonEnd(c.state);
        EXPECT_EQ(end.resultText, c.text) << c.name;
        EXPECT_EQ(end.deleteErrorFile, c.deleteErrorFile) << c.name;
    }

    // A repetition of the error file: all thresholds 0, all texts empty.
    ProgramState repetition = endedRun(4, 3, 2, 2);
    repetition.lesson.thresholds = {};
    repetition.lesson.judgementTexts = {};
    // 3 of 4 gives 75 %. With no thresholds and no texts, nothing follows the two breaks after the
    // points line.
    EXPECT_EQ(lessonEnd(repetition).resultText, br + "Du hast  75% der Punkte erreicht!" + br + br);
}
