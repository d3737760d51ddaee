/*
 * Checks the points bookkeeping of ProgramState over a run, and the text helpers beside it, using
 * tables of inputs with expected strings and short scripted runs. startRun resets a run. Each
 * question is then opened with loadQuestion (after beginQuestion, or after setting
 * currentQuestion) and closed by finishing, booking or deferring it. The tests follow the possible
 * and earned sums after each step and the labels made from them.
 */
#include "programstate.h"

#include <gtest/gtest.h>

using namespace wk;

TEST(FormatPoints, TwoPlacesAndALeadingZero)
{
    // Each case pairs a value with its German text. Halves round up, so 0.005 gives 0,01 and
    // 99.999 carries over to 100,00. A small negative value that rounds to zero prints without a
    // sign: -0.001 gives 0,00.
    struct Case {
        double value;
        const char* german;
    } cases[] = {
        {0, "0,00"},     {0.5, "0,50"},   {1, "1,00"},      {12.5, "12,50"},  {0.004, "0,00"},
        {0.005, "0,01"}, {99.999, "100,00"}, {1234.5, "1234,50"}, {-0.5, "-0,50"}, {-3, "-3,00"},
        {-0.001, "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPoints(c.value, u','), QString::fromUtf8(c.german)) << c.value;
    EXPECT_EQ(formatPoints(12.5, u'.'), QStringLiteral("12.50"));
}

TEST(TextHelpers, TableOfCases)
{
    // h is the character the expected strings carry wherever hideEveryThirdLetter hides a letter.
    const QChar h(31);
    struct Case {
        const char* name;
        QString (*helper)(const QString&);
        QString input;
        QString expected;
    } cases[] = {
        {"dot: Dreieck", dotEverySecondLetter, "Dreieck", "D.e.e.k"},
        {"dot: blank at an even place stays", dotEverySecondLetter, "  a bc ", "a b."},
        {"hide: Winkel", hideEveryThirdLetter, "Winkel", QString("Wi") + h + "ke" + h},
        {"hide: blank at a third place stays", hideEveryThirdLetter, "ab cde", QString("ab c") + "d" + h},
        {"line breaks: CR LF at the end", lineBreaksToSpaces, "Kreis\r\n", "Kreis  "},
        {"line breaks: only blanks are trimmed", lineBreaksToSpaces, " \na b\r ", " a b "},
        {"collapse: three blanks", collapseSpaces, "rechter   Winkel", "rechter Winkel"},
        {"collapse: surrounding blanks", collapseSpaces, "  a  b  ", "a b"},
        {"collapse: empty", collapseSpaces, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.helper(c.input), c.expected) << c.name;
}

TEST(ProgramState, PointsRulesOverARun)
{
    ProgramState s;
    s.lesson.questions = {"A.001", "B.001", "C.001"};
    s.answeredCount = 7;
    s.overwriteMode = true;
    s.lesson.lessonLexiconDeduction = 2;
    s.startRun();
    // startRun clears the question list, the answered count, overwrite mode and the lexicon
    // deduction. With no possible points there is no percentage yet, but the label still reads
    // 0,00%.
    EXPECT_EQ(s.questionCount(), 0);
    EXPECT_EQ(s.answeredCount, 0);
    EXPECT_FALSE(s.overwriteMode);
    EXPECT_EQ(s.lesson.lessonLexiconDeduction, 0);
    EXPECT_FALSE(s.percentage());
    EXPECT_EQ(s.percentLabel(u','), QStringLiteral("0,00%"));

    // Question 0: full points, answered right.
    s.currentQuestion = 0;
    // Question 0 adds 4 to both sums: possible 4, earned 4, answered 1.
    s.loadQuestion(4);
    s.finishQuestion(4);
    // Question 1: a tip costs 1, then deferred: only what was left goes back.
    s.currentQuestion = 1;
    s.loadQuestion(4);
    s.takeDeduction(1);
    EXPECT_EQ(s.questionPoints[1], 3);
    // After the 1-point tip, deferring keeps only that spent point among the possible ones.
    // Possible goes from 4 to 5, and the 3 points left over are not counted as possible.
    s.deferQuestion();
    EXPECT_EQ(s.possiblePoints, 5);
    // Question 2: answered with half the points.
    s.currentQuestion = 2;
    s.loadQuestion(3);
    EXPECT_EQ(s.currentFullPoints, 3);
    s.finishQuestion(1.5);

    // Sums after question 2: possible 5 + 3 = 8, earned 4 + 1.5 = 5.5. The deferred question does
    // not count as answered, so the count is 2.
    EXPECT_EQ(s.possiblePoints, 8);
    EXPECT_EQ(s.earnedPoints, 5.5);
    EXPECT_EQ(s.answeredCount, 2);
    EXPECT_EQ(s.questionPoints[2], 1.5);
    // 5.5 of 8 possible points is 5.5 / 8 × 100 = 68.75 percent.
    EXPECT_DOUBLE_EQ(*s.percentage(), 68.75);
    EXPECT_EQ(s.pointsLabel(u','), QStringLiteral("5,50 P von 8,00 P"));
    EXPECT_EQ(s.percentLabel(u','), QStringLiteral("68,75%"));
}

// A booked question is never booked, deferred or opened for points again,
// so the earned points can never pass the possible ones; the points of a
// fallback choice belong to the question's own record.
TEST(ProgramState, AQuestionIsBookedOnceAndItsRecordHoldsItsFallback)
{
    ProgramState s;
    s.startRun();
    // The last name carries blanks on both sides; the record made later holds it without them.
    s.lesson.questions = {"A.001", "B.001", "C.001", " L1F04.004 "};
    s.beginQuestion(3);
    s.loadQuestion(2, QStringLiteral("Winkel"));
    s.addFallbackPoints(1);
    s.questionPoints[3] = 1;
    // Possible 3 is the 2 loaded points plus the 1 fallback point. Earned is the 1 set in
    // questionPoints[3].
    EXPECT_TRUE(s.bookQuestion());
    EXPECT_TRUE(s.scored(3));
    // Once a question is booked, deferring and booking again both report false and leave the sums
    // unchanged.
    EXPECT_FALSE(s.deferQuestion());
    EXPECT_FALSE(s.bookQuestion());
    EXPECT_EQ(s.earnedPoints, 1);
    EXPECT_EQ(s.possiblePoints, 3);
    s.recordAnswer(false);
    ASSERT_EQ(s.answers.size(), 1);
    // The record takes the question's own sums, fallback point included.
    EXPECT_EQ(s.answers[0].earned, 1);
    EXPECT_EQ(s.answers[0].possible, 3);
    EXPECT_EQ(s.answers[0].file, "L1F04.004"); // the teacher's records name the file and its type
    EXPECT_EQ(s.answers[0].type, 4);

    // A new run forgets which questions were scored.
    s.startRun();
    EXPECT_FALSE(s.scored(3));
}

TEST(ProgramState, EmptyAnswerMarkerIsFourCharacters)
{
    // size() counts the QString's characters, so the eight UTF-8 bytes below must decode to
    // exactly four of them.
    EXPECT_EQ(kEmptyAnswerMarker.size(), 4);
    EXPECT_EQ(kEmptyAnswerMarker, QString::fromUtf8("\xc3\x83\xc3\xa6\xc2\xa6\xc2\xb1"));
}
