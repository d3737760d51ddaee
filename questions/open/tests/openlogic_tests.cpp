/*
 * Tests the open-question evaluation end to end. A fixed baseline question is copied for each case
 * and changed only where the case needs it. A Submissions harness ties that copy to a program
 * state, a recording prompt and one submission, so several answers can be given in a row. The
 * checks cover the verdict step, the right flag, the booked points, every prompt text and icon in
 * order, and the feedback label. The fallback choice and the answer-box text helpers are tested as
 * well.
 */
#include "openlogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wk;
using namespace wk::openq;

namespace {

// Baseline question: one right answer "Kreis" in the first of six slots, comparison mode 1, blanks
// not ignored, no number range, 4 points and a single attempt. Each case starts from a fresh copy
// of it.
OpenQuestion question()
{
    OpenQuestion q;
    q.rightAnswers = {"Kreis", "", "", "", "", ""};
    q.rightFeedback = {"Ja, ein Kreis.", "", "", "", "", ""};
    q.comparisonMode = Value::number(1);
    q.ignoreBlanks = Value::number(0);
    q.numberRange = Value::number(0);
    q.points = 4;
    q.attemptsAllowed = 1;
    return q;
}

// The members live together so that attempts, feedback and booked points carry over from one
// submit call to the next.
struct Submissions {
    ProgramState state;
    RecordingPrompt prompt;
    OpenSubmission submission;
    OpenQuestion q;

    // The lesson mode goes into the lesson head; the cases use 1, and 0 for the "Test mode" cases.
    // loadQuestion is given the question's points before any answer is evaluated. modeInUse is
    // copied from the question's comparison mode, so a setup that changes the mode must run before
    // the harness is built.
    Submissions(const OpenQuestion& question, int mode, int index = 1) : q(question)
    {
        state.lesson.head.mode = Value::number(mode);
        state.currentQuestion = index;
        state.loadQuestion(q.points);
        submission.modeInUse = q.comparisonMode.toNumber();
    }
    // Only the box text is replaced on each call; the submission's attempt count and feedback stay
    // as the earlier calls left them.
    OpenVerdict submit(const QString& text)
    {
        submission.boxText = text;
        return evaluate(q, submission, state, prompt);
    }
    // Reads the points booked for the index given to the constructor.
    double points() const { return state.questionPoints[state.currentQuestion]; }
};

using Step = OpenVerdict::Step;
// These are the colours the feedback label is expected to carry: kBlue for a right answer's
// feedback and the test-mode hint, kRed for a wrong answer's feedback and the fallback mark.
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;

} // namespace

// Every case allows one attempt, so each submission ends Completed, and the points come out as
// either the full 4 or 0.
TEST(OpenQuestion, ComparesByModeBlanksAndNumberRange)
{
    // setup changes the fresh baseline copy before the harness reads it.
    struct Case {
        const char* name;
        std::function<void(OpenQuestion&)> setup;
        const char* answer;
        bool right;
    } cases[] = {
        {"mode 1 equal", [](OpenQuestion&) {}, "Kreis", true},
        {"mode 1 is case sensitive", [](OpenQuestion&) {}, "kreis", false},
        {"mode 1: surrounding blanks trimmed", [](OpenQuestion&) {}, "  Kreis ", true},
        {"mode 2 ignores case", [](OpenQuestion& q) { q.comparisonMode = Value::number(2); }, "KREIS", true},
        {"mode 3 contains", [](OpenQuestion& q) { q.comparisonMode = Value::number(3); }, "ein Kreis", true},
        {"mode 3 keeps case", [](OpenQuestion& q) { q.comparisonMode = Value::number(3); }, "ein kreis", false},
        {"mode 4 contains ignoring case", [](OpenQuestion& q) { q.comparisonMode = Value::number(4); }, "ein kreis",
         true},
        {"mode 7 finds nothing", [](OpenQuestion& q) { q.comparisonMode = Value::number(7); }, "Kreis", false},
        {"right answer 6 counts", [](OpenQuestion& q) { q.rightAnswers[5] = "Ring"; }, "Ring", true},
        {"ignore blanks: 3 cm", [](OpenQuestion& q) { q.rightAnswers[0] = "3cm"; q.ignoreBlanks = Value::number(1); },
         "3 cm", true},
        {"ignore blanks: 3cm", [](OpenQuestion& q) { q.rightAnswers[0] = "3cm"; q.ignoreBlanks = Value::number(1); },
         "3cm", true},
        {"range: etwa 3.14", [](OpenQuestion& q) { q.rightAnswers = {"pi", "3.1", "3.2", "", "", ""}; q.numberRange = Value::number(1); },
         "etwa 3.14", true},
        {"range: the comma is a decimal mark", [](OpenQuestion& q) { q.rightAnswers = {"pi", "3.1", "3.2", "", "", ""}; q.numberRange = Value::number(1); },
         "3,14", true},
        {"range: ca. 3.14 reads .3", [](OpenQuestion& q) { q.rightAnswers = {"pi", "3.1", "3.2", "", "", ""}; q.numberRange = Value::number(1); },
         "ca. 3.14", false},
        {"range bounds are inclusive", [](OpenQuestion& q) { q.rightAnswers = {"", "90°", "90", "", "", ""}; q.numberRange = Value::number(1); },
         "90 Grad", true},
    };
    // Number-range cases, traced through the helpers tested below. The range bounds sit in right
    // answers 2 and 3, here 3.1 and 3.2. "etwa 3.14" gives 3.14, which lies inside the range. "ca.
    // 3.14" keeps ".3.14", which reads as 0.3 and falls outside. "90 Grad" against the bounds
    // "90°" and "90" reads 90 on both sides, which shows the bounds are inclusive.
    for (const Case& c : cases) {
        OpenQuestion q = question();
        c.setup(q);
        Submissions run(q, 1);
        const OpenVerdict v = run.submit(QString::fromUtf8(c.answer));
        EXPECT_EQ(v.step, Step::Completed) << c.name;
        EXPECT_EQ(v.right, c.right) << c.name;
        // A right answer books the whole 4 points; a wrong one books nothing.
        EXPECT_EQ(run.points(), c.right ? 4 : 0) << c.name;
    }
}

// Each case feeds its answers in order and compares the full sequence of prompt messages and icons
// across all of them, the final verdict step, and the feedback label that is left behind.
TEST(OpenQuestion, MessagesOfEachPath)
{
    // lessonMode is passed to the harness; feedback compares text and shown, and its colour only
    // when a text is expected.
    struct Case {
        const char* name;
        std::function<void(OpenQuestion&)> setup;
        int lessonMode;
        QStringList answers;
        Step step;
        QStringList messages;
        QList<PromptIcon> icons;
        FeedbackLabel feedback;
    } cases[] = {
        {"right answer 2 with its feedback", [](OpenQuestion& q) { q.rightAnswers[1] = "Kreislinie"; q.rightFeedback[1] = "Genau."; },
         1, {"Kreislinie"}, Step::Completed, {}, {}, {"Genau.", kBlue, true}},
        {"number range tells right feedback 1",
         [](OpenQuestion& q) { q.rightAnswers = {"90°", "90", "90", "", "", ""}; q.numberRange = Value::number(1); },
         1, {"90 Grad"}, Step::Completed, {"Ja, ein Kreis."}, {PromptIcon::Information}, {"", kBlue, false}},
        {"exclusion, then the retry of the last step",
         [](OpenQuestion& q) {
             // The exclusion term "NICHT" is found in the lower-case "nicht" of the answer, so
             // exclusion is matched without regard to case. Mode 3 alone would accept the answer,
             // since it contains "rechter Winkel". Instead the exclusion message comes first and
             // the attempt counts as wrong.
             q.rightAnswers[0] = "rechter Winkel";
             q.comparisonMode = Value::number(3);
             q.exclusionTerm = "NICHT";
             q.exclusionMessage = "Ohne Verneinung!";
             q.attemptsAllowed = 2;
         },
         1, {"kein rechter Winkel, nicht spitz"}, Step::Open,
         {"Ohne Verneinung!", "Leider falsch. Du hast noch 1 Versuch."}, {PromptIcon::Critical, PromptIcon::None},
         {}}, // the right answer's feedback is withdrawn
        {"two attempts, mode 1: all right answers", [](OpenQuestion& q) { q.attemptsAllowed = 2; q.rightAnswers[2] = "Kugel"; },
         1, {"Ecke", "Ecke"}, Step::Completed,
         {"Leider falsch. Du hast noch 1 Versuch.",
          "Leider falsch. Jetzt ist Schluss. Richtige Eingaben wären:\r\nKreis\r\n\r\nKugel\r\n\r\n\r\n"},
         {PromptIcon::None, PromptIcon::Critical}, {}},
        {"three attempts: Versuche with exclamation", [](OpenQuestion& q) { q.attemptsAllowed = 3; }, 1, {"Ecke"}, Step::Open,
         {"Leider falsch. Du hast noch 2 Versuche."}, {PromptIcon::Exclamation}, {}},
        {"one attempt, mode 1", [](OpenQuestion&) {}, 1, {"Ecke"}, Step::Completed,
         {"Leider falsch. Eine richtige Eingabe wäre >Kreis<"}, {PromptIcon::Critical}, {}},
        {"two attempts, mode 2: the first right answer",
         [](OpenQuestion& q) { q.attemptsAllowed = 2; q.comparisonMode = Value::number(2); }, 1, {"Ecke", "Ecke"},
         Step::Completed,
         {"Leider falsch. Du hast noch 1 Versuch.", "Leider falsch. Jetzt ist Schluss. Eine richtige Eingabe wäre >Kreis<"},
         {PromptIcon::None, PromptIcon::Critical}, {}},
        {"attempts 0: no solution", [](OpenQuestion& q) { q.attemptsAllowed = 0; }, 1, {"Ecke"}, Step::Completed, {}, {}, {}},
        {"wrong answer with an attempt left",
         [](OpenQuestion& q) { q.attemptsAllowed = 2; q.wrongAnswers[1] = "Kugel"; q.wrongFeedback[1] = "Das ist räumlich."; },
         1, {"Kugel"}, Step::Open, {"Versuche es noch einmal!"}, {PromptIcon::Exclamation},
         {"Das ist räumlich.", kRed, true}},
        {"no attempt left: the last matching wrong answer's feedback stays",
         [](OpenQuestion& q) {
             // In mode 4 both "kug" and "kugel" are contained in "Kugel" when case is ignored. The
             // expected feedback "vier" shows that the later matching slot wins. Wrong answers
             // have five slots here, against six right answers.
             q.comparisonMode = Value::number(4);
             q.wrongAnswers = {"kug", "", "", "kugel", ""};
             q.wrongFeedback = {"eins", "", "", "vier", ""};
         },
         1, {"Kugel"}, Step::Completed, {"Leider falsch. Eine richtige Eingabe wäre >Kreis<"}, {PromptIcon::Critical},
         {"vier", kRed, true}},
        {"search switch: wrong answers contained, ignoring case, also after an exclusion",
         [](OpenQuestion& q) {
             // With the search switch on, the wrong answer "KEIN" matches "kein Kreis" even though
             // comparison mode 3 keeps case. The exclusion message comes first, then the final
             // message, both with a critical icon.
             q.wrongAnswerSearch = 1;
             q.comparisonMode = Value::number(3);
             q.exclusionTerm = "kein";
             q.exclusionMessage = "Nein!";
             q.wrongAnswers[0] = "KEIN";
             q.wrongFeedback[0] = "Ohne kein.";
         },
         1, {"kein Kreis"}, Step::Completed, {"Nein!", "Leider falsch. Eine richtige Eingabe wäre >Kreis<"},
         {PromptIcon::Critical, PromptIcon::Critical}, {"Ohne kein.", kRed, true}},
        {"fallback, odd index", [](OpenQuestion& q) { q.fallbackSwitch = 1; }, 1, {"Ecke"}, Step::Fallback,
         {"Bis jetzt stimmt deine Antwort nicht, aber du kannst noch Punkte machen!"}, {PromptIcon::Exclamation}, {}},
        {"Test mode: wrong is booked at once", [](OpenQuestion& q) { q.attemptsAllowed = 3; q.fallbackSwitch = 1; }, 0,
         {"Ecke"}, Step::Completed, {}, {}, {"Bitte <Weiter> anklicken.", kBlue, false}},
        {"Test mode: a match shows the hint", [](OpenQuestion& q) { q.wrongAnswers[0] = "Ecke"; q.wrongFeedback[0] = "x"; },
         0, {"Ecke"}, Step::Completed, {}, {}, {"Bitte <Weiter> anklicken.", kBlue, true}},
    };
    // Each case gets a fresh question and harness; v keeps only the verdict of the last answer.
    for (const Case& c : cases) {
        OpenQuestion q = question();
        c.setup(q);
        Submissions run(q, c.lessonMode);
        OpenVerdict v;
        for (const QString& answer : c.answers)
            v = run.submit(answer);
        EXPECT_EQ(v.step, c.step) << c.name;
        // texts() holds every message from every submission of the case, in order.
        EXPECT_EQ(run.prompt.texts(), c.messages) << c.name;
        QList<PromptIcon> icons;
        for (const auto& e : run.prompt.entries())
            icons << e.icon;
        EXPECT_EQ(icons, c.icons) << c.name;
        EXPECT_EQ(run.submission.feedback.text, c.feedback.text) << c.name;
        EXPECT_EQ(run.submission.feedback.shown, c.feedback.shown) << c.name;
        // Cases that expect no feedback text leave the colour unchecked.
        if (!c.feedback.text.isEmpty()) {
            EXPECT_EQ(run.submission.feedback.colour, c.feedback.colour) << c.name;
        }
    }
}

// The recording prompt answers "Nein" to a yes/no question unless scriptYesNo sets the next
// answer. The test walks through giving up, the placeholder question, an ordinary wrong attempt
// and finally giving up for real.
TEST(OpenQuestion, GivingUpAndPlaceholders)
{
    OpenQuestion q = question();
    q.presetAnswer = QStringLiteral("Ein ___ ist rund.");
    q.attemptsAllowed = 2;
    Submissions run(q, 1);
    // A blank-only answer raises the give-up question; with "Nein" the question stays open.
    EXPECT_EQ(run.submit(QStringLiteral("  ")).step, Step::Open); // "Nein" to the give-up question
    // Submitting the unchanged preset text is handled like an empty box: the give-up question is
    // asked again and no attempt is counted.
    EXPECT_EQ(run.submit(QStringLiteral("Ein ___ ist rund.")).step, Step::Open);
    EXPECT_EQ(run.submission.attempts, 0);
    run.prompt.scriptYesNo(true); // "Ja": I will overwrite the placeholder
    // "K__" still holds a run of two underscores, which counts as a placeholder, so the
    // placeholder question is asked. Answering "Ja" leaves the question open.
    EXPECT_EQ(run.submit(QStringLiteral("Ein K__ ist rund.")).step, Step::Open);
    EXPECT_EQ(run.submission.attempts, 0); // the attempt is given back
    // "Nein": evaluated as it stands.
    EXPECT_EQ(run.submit(QStringLiteral("Ein K__ ist rund.")).step, Step::Open);
    EXPECT_EQ(run.submission.attempts, 1);
    // Two give-up questions, two placeholder questions, then the wrong-answer message with one
    // attempt left.
    EXPECT_EQ(run.prompt.texts(),
              (QStringList{"Willst du die Punkte tatsächlich verschenken?", "Willst du die Punkte tatsächlich verschenken?",
                           "Platzhalter wie ___ bitte durch Überschreiben entfernen! Möchtest du das?",
                           "Platzhalter wie ___ bitte durch Überschreiben entfernen! Möchtest du das?",
                           "Leider falsch. Du hast noch 1 Versuch."}));
    run.prompt.scriptYesNo(true);
    // An empty box with "Ja" gives up, and nothing is booked.
    EXPECT_EQ(run.submit(QString()).step, Step::GaveUp);
    EXPECT_EQ(run.points(), 0);
}

// fallbackKeys mark selection 1 as right. The closing message depends on right or wrong and on
// whether the question index is odd or even. possiblePoints comes out as 5.5, that is 4 plus the
// 1.5 fallback points, in every case, even when nothing was chosen.
TEST(OpenQuestion, FallbackChoice)
{
    struct Case {
        const char* name;
        std::optional<int> selected;
        int index;
        bool right;
        double points;
        const char* message;
    } cases[] = {
        {"right, odd index", 1, 1, true, 1.5, "Na also, klappt doch!"},
        {"right, even index", 1, 2, true, 1.5, "Mit ein wenig Hilfe . . ."},
        {"wrong, odd index", 0, 3, false, 0, "Tut mir leid. Lies dir die richtige Antwort gut durch!"},
        {"nothing chosen, even index", std::nullopt, 0, false, 0, "Schade, aber auch das ist falsch . . ."},
    };
    for (const Case& c : cases) {
        OpenQuestion q = question();
        q.fallbackPoints = 1.5;
        q.fallbackKeys = {0, 1, 0, 0, 0};
        Submissions run(q, 1, c.index);
        EXPECT_EQ(evaluateFallback(q, c.selected, run.state, run.prompt).right, c.right) << c.name;
        EXPECT_EQ(run.points(), c.points) << c.name;
        EXPECT_EQ(run.state.possiblePoints, 5.5) << c.name;
        EXPECT_EQ(run.prompt.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(run.prompt.entries()[0].icon, PromptIcon::Exclamation) << c.name;
    }
    // The fallback mark colour for choice 0 is red.
    EXPECT_EQ(fallbackMarkColour(question(), 0), kRed);
}

// Tests the pure text helpers used on the answer box, each with fixed inputs and exact expected
// outputs.
TEST(OpenQuestion, AnswerBoxTextRules)
{
    struct Lead {
        const char* text;
        const char* result;
        LeadingCleanup::Removed removed;
    } leads[] = {
        {"Kreis", "Kreis", LeadingCleanup::Removed::Nothing},
        {"\r\n", "", LeadingCleanup::Removed::LineBreak},
        {"\nKreis", "Kreis", LeadingCleanup::Removed::LineBreak},
        {" Kreis ", "Kreis", LeadingCleanup::Removed::Blank},
        {" \r\nKreis", "Kreis", LeadingCleanup::Removed::LineBreak},
    };
    // removeLeadingBlanks trims the text on both sides and reports which kind of character it
    // removed last at the start. With " \r\nKreis" the line break follows the blank, so LineBreak
    // is reported.
    for (const Lead& l : leads) {
        const LeadingCleanup c = removeLeadingBlanks(QString::fromUtf8(l.text));
        EXPECT_EQ(c.text, QString::fromUtf8(l.result)) << l.text;
        EXPECT_EQ(c.last, l.removed) << l.text;
    }
    EXPECT_EQ(leadingMessage(LeadingCleanup::Removed::LineBreak),
              QStringLiteral("Die Antwort fängt sicher nicht mit der Eingabe-Taste an!"));
    EXPECT_EQ(leadingMessage(LeadingCleanup::Removed::Blank),
              QStringLiteral("Die Antwort fängt sicher nicht mit einem Leerzeichen an!"));
    // The text is compared character for character, including the two blanks before 240.
    EXPECT_EQ(tooLongMessage(), QStringLiteral("Mehr als  240 Buchstaben passen nicht in die Zelle."));

    // tidyAnswer trims the ends and collapses inner runs of blanks to one. Trailing line breaks
    // are trimmed as well.
    EXPECT_EQ(tidyAnswer(QStringLiteral("  ein   Kreis  ")), QStringLiteral("ein Kreis"));
    EXPECT_EQ(tidyAnswer(QStringLiteral("Kreis \r\n \n")), QStringLiteral("Kreis"));
    // Each \r and each \n becomes one blank, so \r\n turns into two blanks: "a  b c".
    EXPECT_EQ(lineBreaksToBlanks(QStringLiteral("a\r\nb\nc")), QStringLiteral("a  b c"));

    // placeholder returns the start index and length of the first run of at least two underscores.
    // A single underscore is skipped. A run of seven is reported with length 5. A text without
    // such a run gives nullopt.
    EXPECT_EQ(placeholder(QStringLiteral("a _ b ___ c")), std::make_pair(qsizetype(6), 3));
    EXPECT_EQ(placeholder(QStringLiteral("a _______ b")), std::make_pair(qsizetype(2), 5));
    EXPECT_EQ(placeholder(QStringLiteral("a __ b")), std::make_pair(qsizetype(2), 2));
    EXPECT_EQ(placeholder(QStringLiteral("keiner")), std::nullopt);

    // leadingNumber reads a number from the start and stops at the first character that cannot
    // continue it. ".3.14" stops at the second point and gives 0.3. "90°" stops at the degree
    // sign. An empty text gives 0.
    EXPECT_EQ(leadingNumber(QStringLiteral("3.14")), 3.14);
    EXPECT_EQ(leadingNumber(QStringLiteral(".3.14")), 0.3);
    EXPECT_EQ(leadingNumber(QStringLiteral("90°")), 90);
    EXPECT_EQ(leadingNumber(QStringLiteral("")), 0);
    // Only digits and points are kept, and the comma becomes a point. The point of "ca." therefore
    // leads the result.
    EXPECT_EQ(digitsAndPoints(QStringLiteral("ca. 3,14 cm")), QStringLiteral(".3.14"));
}
