/*
 * Exercises the matching logic without any window. matchingSetup turns a question into the setup
 * that colourHelp, matchingTip1Texts, matchingOffersTip1 and evaluateMatching read. Each test
 * feeds typed texts for the five fields and checks colours, messages, verdicts and points.
 * question() supplies a three-row question worth 6 points with 1 point per wrong field. Round
 * keeps the program state, prompt and answer across submissions, so repeated submit calls see
 * earlier attempts.
 */
#include "matchinglogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

using namespace wk;

namespace {

// Row 1 accepts "rechter Winkel", "rechter" and "90°-Winkel", while row 2's two-letter answer "AB"
// is the one the case-hint cases use.
MatchingQuestion question()
{
    MatchingQuestion q;
    q.statements = {"Längste Seite im rechtwinkligen Dreieck", "Winkel von 90°", "kurze Seite", "", ""};
    q.firstAnswers = {"Hypotenuse", "rechter Winkel", "AB", "", ""};
    q.secondAnswers = {"", "rechter", "", "", ""};
    q.thirdAnswers = {"", "90°-Winkel", "", "", ""};
    q.points = Value::number(6);
    q.attemptsAllowed = Value::number(2);
    q.deductionPerWrongField = 1;
    q.retryHint = QStringLiteral("Achte auf die Rechtschreibung.");
    return q;
}

// Five texts with only the given field filled, as colourHelp sees them when the pupil types into
// one field.
std::array<QString, 5> typed(int field, const QString& text)
{
    std::array<QString, 5> texts;
    texts[field] = text;
    return texts;
}

} // namespace

TEST(Matching, SetupMarksEmptyAnswersAndLayouts)
{
    MatchingQuestion q = question();
    q.shortCodeLayout = Value::number(1);
    q.mirroredLayout = 1;
    q.colourHelpLevel = 1;
    const MatchingSetup s = matchingSetup(q);
    // An empty second answer is stored as kEmptyAnswerMarker, so an empty field never matches a
    // missing alternative.
    EXPECT_EQ(s.accepted[0][1], kEmptyAnswerMarker);
    EXPECT_EQ(s.accepted[1][1], QStringLiteral("rechter"));
    EXPECT_EQ(s.colourHelpLevel, 2); // short code has no colour help
    EXPECT_FALSE(s.mirrored);        // and is never mirrored
    // A row is shown only when it has a first answer: row 2 has "AB" and row 3 none.
    EXPECT_TRUE(s.shown(2));
    EXPECT_FALSE(s.shown(3));

    MatchingQuestion old = question();
    old.hasGroup13 = false;
    old.removeSpaces = Value::number(1);
    EXPECT_FALSE(matchingSetup(old).removeSpaces);
}

// matchingTip1Deduction gives 1000 for a statement of one or two characters and 1 otherwise. Tip 1
// is offered only with tips on, outside list and short-code layouts, and when the points can pay
// for the deduction. 1001 points are enough for 1000, while 6 are not.
TEST(Matching, TipOneRules)
{
    struct Case {
        const char* name;
        QString statement;
        bool list;
        bool shortCode;
        bool tips;
        double points;
        double expectedDeduction;
        bool offered;
    } cases[] = {
        {"ordinary", "Winkel von 90°", false, false, true, 6, 1, true},
        {"two characters cost 1000", "AB", false, false, true, 6, 1000, false},
        {"one character costs 1000", "x", false, false, true, 6, 1000, false},
        {"1000 points pay for it", "AB", false, false, true, 1001, 1000, true},
        {"list layout", "Winkel", true, false, true, 6, 1, false},
        {"short code", "Winkel", false, true, true, 6, 1, false},
        {"tips switched off", "Winkel", false, false, false, 6, 1, false},
    };
    for (const Case& c : cases) {
        MatchingQuestion q = question();
        q.statements[2] = c.statement;
        q.listLayout = c.list;
        q.shortCodeLayout = Value::number(c.shortCode);
        const double deduction = matchingTip1Deduction(q, 1);
        EXPECT_EQ(deduction, c.expectedDeduction) << c.name;
        EXPECT_EQ(matchingOffersTip1(matchingSetup(q), deduction, c.points, c.tips), c.offered) << c.name;
    }
}

// colourHelp judges one field as typed. At level 1 case is ignored, and a match returns no colour,
// sets solved and carries the file's spelling in text. At level 0 case counts, and a match stays
// green with no replacement text. A short answer in the wrong case also prompts the case hint,
// solving it at level 1 and leaving it red at level 0. Level 2 does nothing, and Test mode only
// disables deferring.
TEST(Matching, ColourHelp)
{
    struct Case {
        const char* name;
        int level;
        bool test;
        int field;
        QString text;
        std::optional<PrefixColour> colour;
        bool solved;
        std::optional<QString> shown;
        bool disablesDefer;
        QStringList messages;
    } cases[] = {
        {"level 1 prefix ignoring case", 1, false, 0, "hyp", PrefixColour::Green, false, {}, true, {}},
        {"level 1 wrong prefix", 1, false, 0, "Hyx", PrefixColour::Red, false, {}, true, {}},
        {"level 1 solves and writes the answer as the file does", 1, false, 0, "hypotenuse", {}, true,
         QStringLiteral("Hypotenuse"), true, {}},
        {"level 1 second answer", 1, false, 1, "RECHTER", {}, true, QStringLiteral("rechter"), true, {}},
        {"level 1 case hint for a short answer", 1, false, 2, "ab", {}, true, QStringLiteral("AB"), true,
         {"Achte auch auf Groß-und Kleinschreibung!"}},
        {"level 0 counts case", 0, false, 0, "hyp", PrefixColour::Red, false, {}, true, {}},
        {"level 0 prefix", 0, false, 0, "Hyp", PrefixColour::Green, false, {}, true, {}},
        {"level 0 solves, text left as typed", 0, false, 1, "90°-Winkel", PrefixColour::Green, true, {}, true, {}},
        {"level 0 short answer in other case: red and the hint", 0, false, 2, "ab", PrefixColour::Red, false, {}, true,
         {"Achte auch auf Groß-und Kleinschreibung!"}},
        {"level 2: nothing", 2, false, 0, "Hypotenuse", {}, false, {}, false, {}},
        {"Test mode: only deferring ends", 1, true, 0, "Hypotenuse", {}, false, {}, true, {}},
        {"an empty field is never solved through the marker", 1, false, 0, "", PrefixColour::Green, false, {}, true, {}},
    };
    for (const Case& c : cases) {
        MatchingQuestion q = question();
        q.colourHelpLevel = c.level;
        RecordingPrompt prompt;
        const ColourHelp help = colourHelp(matchingSetup(q), c.field, typed(c.field, c.text), c.test, prompt);
        EXPECT_EQ(help.colour, c.colour) << c.name;
        EXPECT_EQ(help.solved, c.solved) << c.name;
        EXPECT_EQ(help.text, c.shown) << c.name;
        EXPECT_EQ(help.disableDefer, c.disablesDefer) << c.name;
        EXPECT_EQ(prompt.texts(), c.messages) << c.name;
        EXPECT_FALSE(help.emptyField) << c.name;
    }
}

// In list layout a term may not appear twice. " hypo " and "Hypo" count as the same after trimming
// and ignoring case, so field 1 is flagged empty with a critical message.
TEST(Matching, ListLayoutRefusesATermGivenTwice)
{
    MatchingQuestion q = question();
    q.colourHelpLevel = 1;
    q.listLayout = 1;
    const MatchingSetup s = matchingSetup(q);
    RecordingPrompt prompt;
    std::array<QString, 5> texts = {" hypo ", "Hypo", "", "", ""};
    ColourHelp help = colourHelp(s, 1, texts, false, prompt);
    EXPECT_TRUE(help.emptyField);
    EXPECT_EQ(prompt.texts(), QStringList{"Das haben wir bereits!"});
    EXPECT_EQ(prompt.entries()[0].icon, PromptIcon::Critical);

    // No prefix colours in list layout, and fields 4 and 5 are not compared.
    prompt.clear();
    texts = {"x", "", "", "x", ""};
    help = colourHelp(s, 0, texts, false, prompt);
    EXPECT_FALSE(help.emptyField);
    EXPECT_FALSE(help.colour);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// Dotting covers only fields that are neither right nor locked: row 0 becomes "H.p.t.n.s.", row 1
// already holds the accepted "rechter", and row 2 is locked. List layout dots nothing.
TEST(Matching, TipOneDotsTheOpenFields)
{
    MatchingQuestion q = question();
    const MatchingSetup s = matchingSetup(q);
    const auto dotted = matchingTip1Texts(s, {"Hyp", "rechter", "A", "", ""}, {false, false, true, false, false});
    EXPECT_EQ(dotted[0], QStringLiteral("H.p.t.n.s."));
    EXPECT_FALSE(dotted[1]); // already right
    EXPECT_FALSE(dotted[2]); // locked
    q.listLayout = 1;
    EXPECT_FALSE(matchingTip1Texts(matchingSetup(q), {}, {})[0]);
}

namespace {
// One question attempt. The constructor stores the lesson mode and loads the question's points
// into the state. submit replaces the answer texts and evaluates, so answer.attempts and the
// points carry over between calls.
struct Round {
    ProgramState state;
    RecordingPrompt prompt;
    MatchingAnswer answer;
    MatchingSetup setup;
    explicit Round(int mode, const MatchingQuestion& q) : setup(matchingSetup(q))
    {
        state.lesson.head.mode = Value::number(mode);
        state.loadQuestion(q.points.toNumber());
    }
    MatchingVerdict submit(std::array<QString, 5> texts)
    {
        answer.texts = texts;
        return evaluateMatching(setup, answer, state, prompt);
    }
    // Points left for the current question after deductions.
    double points() const { return state.questionPoints[0]; }
};
} // namespace

// Mode 1 allows a retry while attempts remain, keeping all 6 points and naming the errors and the
// attempts left. Mode 0 takes the first submission as final. Each wrong or empty field costs 1
// point, so 3 errors leave 3. Answers are trimmed before comparing, and with removeSpaces only one
// of the three fields counts wrong.
TEST(Matching, Evaluation)
{
    struct Case {
        const char* name;
        int mode;
        double attempts;
        bool removeSpaces;
        std::array<QString, 5> texts;
        MatchingVerdict::Step step;
        int errors;
        double points;
        QStringList messages;
    } cases[] = {
        {"all right, answers trimmed", 1, 2, false, {" Hypotenuse ", "rechter", "AB", "", ""},
         MatchingVerdict::Step::Completed, 0, 6, {}},
        {"case counts", 1, 1, false, {"hypotenuse", "rechter", "AB", "", ""}, MatchingVerdict::Step::Completed, 1, 5,
         {}},
        {"an empty field is wrong", 1, 1, false, {"Hypotenuse", "", "AB", "", ""}, MatchingVerdict::Step::Completed, 1,
         5, {}},
        {"retry with one attempt left", 1, 2, false, {"Hypotenuse", "", "ab", "", ""}, MatchingVerdict::Step::Retry, 2,
         6, {"Tut mir leid, 2 Fehler; probiere es nochmal. Du hast noch 1 Versuch. Achte auf die Rechtschreibung."}},
        {"retry with two attempts left", 1, 3, false, {"x", "rechter", "AB", "", ""}, MatchingVerdict::Step::Retry, 1,
         6, {"Überlege noch einmal: 1 Fehler! Du hast noch 2 Versuche. Achte auf die Rechtschreibung."}},
        {"Test mode: the first submission is final", 0, 3, false, {"x", "y", "z", "", ""},
         MatchingVerdict::Step::Completed, 3, 3, {}},
        {"remove spaces: against the written form", 1, 1, true, {"Hypo tenuse", "rechter Winkel", "AB", "", ""},
         MatchingVerdict::Step::Completed, 1, 5, {}},
    };
    for (const Case& c : cases) {
        MatchingQuestion q = question();
        q.attemptsAllowed = Value::number(c.attempts);
        q.removeSpaces = Value::number(c.removeSpaces);
        Round run(c.mode, q);
        const MatchingVerdict v = run.submit(c.texts);
        EXPECT_EQ(v.step, c.step) << c.name;
        EXPECT_EQ(v.errors, c.errors) << c.name;
        EXPECT_EQ(run.points(), c.points) << c.name;
        EXPECT_EQ(run.prompt.texts(), c.messages) << c.name;
    }
}

// With removeSpaces on, " rechter Winkel " loses its blanks to become "rechterWinkel". That
// matches the answer and is returned in v.texts.
TEST(Matching, RemoveSpacesWritesTheTextBack)
{
    MatchingQuestion q = question();
    q.firstAnswers[1] = QStringLiteral("rechterWinkel");
    q.removeSpaces = Value::number(1);
    Round run(1, q);
    const MatchingVerdict v = run.submit({"Hypotenuse", " rechter Winkel ", "AB", "", ""});
    EXPECT_EQ(v.texts[1], QStringLiteral("rechterWinkel"));
    EXPECT_TRUE(v.right[1]);
    EXPECT_TRUE(v.right[3]); // a field that is not shown counts as right
}

// Submitting every field empty asks whether to give up. Without a scripted Yes the round stays
// Open and no attempt is counted; with Yes it ends as GaveUp with 0 points.
TEST(Matching, GivingUp)
{
    Round run(1, question());
    EXPECT_EQ(run.submit({}).step, MatchingVerdict::Step::Open);
    EXPECT_EQ(run.answer.attempts, 0);
    EXPECT_EQ(run.prompt.texts(), QStringList{"Willst du wirklich aufgeben und die Punkte verschenken?"});
    run.prompt.scriptYesNo(true);
    EXPECT_EQ(run.submit({}).step, MatchingVerdict::Step::GaveUp);
    EXPECT_EQ(run.points(), 0);
    // A blank is an entry: no give-up question, the fields are judged.
    Round blank(1, question());
    EXPECT_EQ(blank.submit({" ", "", "", "", ""}).step, MatchingVerdict::Step::Retry);
}

// The title depends on the points against the maximum of 6 and on the errors: full points, some
// points, none with errors, and none without errors because aids used up the points.
TEST(Matching, FeedbackTitles)
{
    struct Case {
        const char* name;
        double points;
        int errors;
        const char* title;
    } cases[] = {
        {"all points", 6, 0, " Toll, das kann sich sehen lassen! "},
        {"some points", 4, 2, "Wenigstens etwas ... "},
        {"none", 0, 5, "Schade! Lies das hier aufmerksam durch!"},
        {"right, but paid for aids", 0, 0, "Richtig, aber leider Punkte verbraucht ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchingFeedbackTitle(c.points, 6, c.errors), QString::fromUtf8(c.title)) << c.name;
}
