/*
 * Tests for the long-match question logic: preparing answer slots, scoring submissions over
 * several attempts, giving up, colour help, gap selection, feedback messages, flash timing,
 * virtual game timers and the secret-writing code. The Scoring fixture owns a question, a
 * ProgramState and a RecordingPrompt, and each submit call prepares the slots again before
 * scoring. The attempts counter and the state carry over from one submit to the next, so a test's
 * calls form one run. RecordingPrompt keeps every shown text and answers yes/no questions with
 * "no" unless a yes is scripted.
 */
#include "longmatchlogic.h"
#include "programstate.h"
#include "recordingprompt.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace wk;

namespace {

LongMatchQuestion question()
{
    LongMatchQuestion q;
    // Slot 1 ends in '#', which prepareSlots strips and turns into a hidden statement; slots 3 and
    // 4 are blank, so only slots 0 to 2 are in use.
    q.statements = {"Strecke vom Mittelpunkt zum Rand", "Doppelter Radius#", "Strecke durch zwei Kreispunkte", "", ""};
    q.firstAnswers = {"Radius", "Durchmesser", "Sehne", "", ""};
    // Only slot 2 has a second accepted answer, so "Kreissehne" scores there as well as "Sehne".
    q.secondAnswers = {"", "", "Kreissehne", "", ""};
    q.points = 6;
    q.attemptsAllowed = 1;
    q.deductionPerWrongField = 2;
    q.successText = QStringLiteral("Alles richtig!");
    q.retryHint = QStringLiteral("Schau genau hin.");
    return q;
}

// Each test or table row builds its own run, because attempts, points and recorded prompts all
// build up across submits.
struct Scoring {
    LongMatchQuestion q = question();
    LongMatchSlots info;
    ProgramState state;
    RecordingPrompt prompt;
    int attempts = 0;

    explicit Scoring(int mode = 1)
    {
        // Mode 0 is the test mode and 1 the default, as the test-mode row and the colour-help rows
        // use them.
        state.lesson.head.mode = Value::number(mode);
        // Points start at the question's 6; a run that is never scored keeps them, as the refused
        // give-up shows.
        state.loadQuestion(q.points);
        info = prepareSlots(q);
    }
    LongMatchVerdict submit(std::array<QString, 5> fields, bool falling = false, bool abandoned = false)
    {
        // Preparing the slots again on each submit lets a test change q, such as its deduction or
        // attempts, after construction.
        info = prepareSlots(q);
        LongMatchSubmission sub{fields, falling, abandoned};
        return scoreLongMatch(q, info, sub, attempts, state, prompt);
    }
    double points() const { return state.questionPoints[0]; }
};

} // namespace

// fieldPointsFor steps down at fixed bounds: 60 gives 12, 61 to 80 give 10 and 81 gives 8. Empty
// answers become kEmptyAnswerMarker.
TEST(LongMatchSlots, StatementFlagsUseAndMarkers)
{
    const LongMatchSlots s = prepareSlots(question());
    EXPECT_EQ(s.statements[1], QStringLiteral("Doppelter Radius"));
    EXPECT_EQ(s.hideStatement, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(s.inUse, (std::array<bool, 5>{true, true, true, false, false}));
    EXPECT_EQ(s.first[3], kEmptyAnswerMarker);
    EXPECT_EQ(s.second[0], kEmptyAnswerMarker);
    EXPECT_EQ(s.fieldPoints, 12);
    EXPECT_EQ(fieldPointsFor(60), 12);
    EXPECT_EQ(fieldPointsFor(61), 10);
    EXPECT_EQ(fieldPointsFor(80), 10);
    EXPECT_EQ(fieldPointsFor(81), 8);
}

// Points are the question's 6 minus the deduction for each wrong slot in use, floored at 0. For
// example, 3 wrong at 4 each is 12, which becomes 0, and 1 wrong at 2.5 gives 3.5. Blanks around
// an answer are ignored but case is not. With one attempt allowed, scoring shows no prompt.
TEST(LongMatchScoring, TableOfOutcomes)
{
    struct Row {
        const char* name;
        int mode;
        std::array<QString, 5> fields;
        double perWrong;
        LongMatchVerdict::Step step;
        int wrong;
        double points;
    };
    const Row rows[] = {
        {"all right", 1, {"Radius", "Durchmesser", "Sehne", "", ""}, 2, LongMatchVerdict::Step::Scored, 0, 6},
        {"second form and blanks around", 1, {" Radius ", "Durchmesser", "Kreissehne", "", ""}, 2,
         LongMatchVerdict::Step::Scored, 0, 6},
        {"case counts", 1, {"radius", "Durchmesser", "Sehne", "", ""}, 2, LongMatchVerdict::Step::Scored, 1, 4},
        {"empty field is wrong", 1, {"Radius", "", "Sehne", "", ""}, 2, LongMatchVerdict::Step::Scored, 1, 4},
        {"unused info never count", 1, {"Radius", "Durchmesser", "Sehne", "x", "y"}, 2,
         LongMatchVerdict::Step::Scored, 0, 6},
        {"never below 0", 1, {"a", "b", "c", "", ""}, 4, LongMatchVerdict::Step::Scored, 3, 0},
        {"test mode alike", 0, {"a", "Durchmesser", "Sehne", "", ""}, 2.5, LongMatchVerdict::Step::Scored, 1, 3.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scoring run(row.mode);
        run.q.deductionPerWrongField = row.perWrong;
        const LongMatchVerdict v = run.submit(row.fields);
        EXPECT_EQ(v.step, row.step);
        EXPECT_EQ(v.wrongCount, row.wrong);
        EXPECT_DOUBLE_EQ(run.points(), row.points);
        EXPECT_TRUE(run.prompt.texts().isEmpty());
    }
}

// With 3 attempts, the first two wrong submissions stay Open and each shows a retry message with
// the remaining count, singular for 1. The third scores its single wrong slot: 6 − 2 = 4.
TEST(LongMatchScoring, RetriesThenScoresOnTheLastAttempt)
{
    Scoring run;
    run.q.attemptsAllowed = 3;
    EXPECT_EQ(run.submit({"x", "Durchmesser", "y", "", ""}).step, LongMatchVerdict::Step::Open);
    EXPECT_EQ(run.submit({"Radius", "Durchmesser", "y", "", ""}).step, LongMatchVerdict::Step::Open);
    const LongMatchVerdict last = run.submit({"Radius", "Durchmesser", "y", "", ""});
    EXPECT_EQ(last.step, LongMatchVerdict::Step::Scored);
    EXPECT_EQ(last.wrong, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_EQ(run.prompt.texts(),
              (QStringList{"Überlege noch einmal: 2 Fehler! Du hast noch 2 Versuche. Schau genau hin.",
                           "Tut mir leid, 1 Fehler; probiere es nochmal. Du hast noch 1 Versuch. Schau genau hin."}));
    EXPECT_EQ(run.attempts, 3);
    EXPECT_DOUBLE_EQ(run.points(), 4);
}

TEST(LongMatchScoring, GivingUpAndTheFallingGame)
{
    Scoring no;
    // All fields are empty, so the give-up question is asked. The unscripted "no" leaves the
    // question open, uses no attempt and keeps the points.
    EXPECT_EQ(no.submit({}).step, LongMatchVerdict::Step::Open); // unscripted: "Nein"
    EXPECT_EQ(no.attempts, 0);
    EXPECT_EQ(no.prompt.texts(), QStringList{longMatchGiveUpQuestion()});
    EXPECT_DOUBLE_EQ(no.points(), 6);

    Scoring yes;
    yes.prompt.scriptYesNo(true);
    EXPECT_EQ(yes.submit({}).step, LongMatchVerdict::Step::Abandoned);
    EXPECT_DOUBLE_EQ(yes.points(), 0);

    // The game never asks and never retries; abandoning it scores nothing.
    Scoring game;
    game.q.attemptsAllowed = 5;
    // In the falling game, empty fields are scored at once, with no give-up question, even though
    // 5 attempts are allowed.
    EXPECT_EQ(game.submit({}, true).step, LongMatchVerdict::Step::Scored);
    EXPECT_TRUE(game.prompt.texts().isEmpty());
    Scoring quit;
    // The abandoned flag gives 0 points even though slot 0 is right.
    EXPECT_EQ(quit.submit({"Radius", "", "", "", ""}, true, true).step, LongMatchVerdict::Step::Abandoned);
    EXPECT_DOUBLE_EQ(quit.points(), 0);
}

// An underscore always gives Black. Otherwise, test mode and level 2 leave the colour unchanged.
// Level 0 wants exact case: a matching beginning is Green, and a full match of either form of
// three letters or more is Solved. Level 1 solves a full match in any case and returns the stored
// spelling, but a beginning still needs the right case.
TEST(LongMatchColourHelp, Levels)
{
    using K = LongMatchColourHelp::Kind;
    struct Row {
        const char* name;
        int level;
        bool test;
        QString text, first, second;
        K kind;
        QString solvedText;
    };
    const Row rows[] = {
        {"underscore is black at any level", 2, true, "Win_el", "Winkel", "", K::Black, {}},
        {"test mode leaves it", 0, true, "Win", "Winkel", "", K::Unchanged, {}},
        {"level 2 leaves it", 2, false, "Win", "Winkel", "", K::Unchanged, {}},
        {"level 0 beginning", 0, false, "Win", "Winkel", "", K::Green, {}},
        {"level 0 wrong case", 0, false, "win", "Winkel", "", K::Black, {}},
        {"level 0 solves exact", 0, false, "Winkel", "Winkel", "", K::Solved, "Winkel"},
        {"level 0 second form", 0, false, "Eck", "Ecke", "Eck", K::Solved, "Eck"},
        {"level 0 never two letters", 0, false, "AB", "AB", "", K::Green, {}},
        {"level 0 three letters", 0, false, "ABC", "ABC", "", K::Solved, "ABC"},
        {"level 1 any case", 1, false, "winkel", "Winkel", "", K::Solved, "Winkel"},
        {"level 1 second form", 1, false, "KREISSEHNE", "Sehne", "Kreissehne", K::Solved, "Kreissehne"},
        {"level 1 two letters", 1, false, "ab", "AB", "", K::Solved, "AB"},
        {"level 1 beginning needs case", 1, false, "win", "Winkel", "", K::Black, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LongMatchColourHelp help = longMatchColourHelp(row.level, row.test, row.text, row.first, row.second);
        EXPECT_EQ(help.kind, row.kind);
        if (row.kind == K::Solved) {
            EXPECT_EQ(help.text, row.solvedText);
        }
    }
}

// A gap is a run of underscores standing apart from letters; the longest one wins. In "ein _ und
// ein _____ Stück" the five-underscore run starts at 14, length 5.
TEST(LongMatchGaps, ClickSelectsTheLongestGap)
{
    struct Row {
        const char* name;
        QString text;
        std::optional<Selection> selection;
    };
    const Row rows[] = {
        {"one gap", "Der ___ des Kreises", Selection{4, 3}},
        {"leading gap", "___ ist der halbe Durchmesser", Selection{0, 3}},
        {"longest first", "ein _ und ein _____ Stück", Selection{14, 5}},
        {"no gap", "Radius", std::nullopt},
        {"underscore without blank", "a_b", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(gapSelection(row.text), row.selection);
    }
}

// The arguments 4 of 6 give one Warning-free summary listing the answers. At 0 points with the
// flag set, each slot in use gets its own "Geheimwort" message: the first is Critical and the rest
// are Information.
TEST(LongMatchFeedback, MessagesByOutcomeAndVariant)
{
    const LongMatchQuestion ordinary = question();
    const LongMatchSlots info = prepareSlots(ordinary);
    RecordingPrompt some;
    longMatchFeedback(ordinary, info, false, 4, 6, 1, some);
    EXPECT_EQ(some.texts(), QStringList{"Du hast nicht alle Punkte geschafft! Lies das nochmal durch!\r\n\r\n"
                                        "Radius\r\n\r\nDurchmesser\r\n\r\nSehne\r\n\r\n"});

    RecordingPrompt none;
    longMatchFeedback(ordinary, info, true, 0, 6, 3, none);
    EXPECT_EQ(none.texts(), (QStringList{"Schade! Lies das hier aufmerksam durch!\r\n\r\nGeheimwort 1\r\nRadius\r\n\r\n",
                                         "Geheimwort 2\r\nDurchmesser\r\n\r\n", "Geheimwort 3\r\nSehne\r\n\r\n"}));
    EXPECT_EQ(none.entries()[0].icon, PromptIcon::Critical);
    EXPECT_EQ(none.entries()[1].icon, PromptIcon::Information);

    LongMatchQuestion falling = question();
    // Variant 2 lists the slots from last to first as "first - second", with the hidden statement
    // shown without its '#', and then adds a closing message.
    falling.variantCode = 2;
    RecordingPrompt fallingNone;
    longMatchFeedback(falling, info, false, 0, 6, 0, fallingNone);
    EXPECT_EQ(fallingNone.texts(),
              (QStringList{"Schade! Lies das hier aufmerksam durch!\r\n\r\nStrecke durch zwei Kreispunkte\r\nSehne - "
                           "Kreissehne\r\n\r\n",
                           "Doppelter Radius\r\nDurchmesser - \r\n\r\n",
                           "Strecke vom Mittelpunkt zum Rand\r\nRadius - \r\n\r\n",
                           "Du hast richtig gearbeitet, aber leider die Punkte verbraucht ..."}));
    EXPECT_EQ(fallingNone.entries()[0].icon, PromptIcon::Exclamation);

    // Full points show only the success text.
    RecordingPrompt all;
    longMatchFeedback(falling, info, false, 6, 6, 0, all);
    EXPECT_EQ(all.texts(), QStringList{"Alles richtig!"});
    EXPECT_EQ(all.entries()[0].icon, PromptIcon::Information); // praise is no warning
}

TEST(LongMatchFlash, StepsAndDeduction)
{
    // The step is the product of the two arguments in ms, clamped to 1 to 65535: 1000 × 200 =
    // 200000 is capped, and 0.0001 × 3 gives 1.
    EXPECT_EQ(flashStepMs(100, 7), 700);
    EXPECT_EQ(flashStepMs(150, 4), 600);       // a slot not in use counts four characters
    EXPECT_EQ(flashStepMs(1000, 200), 65535);  // capped
    EXPECT_EQ(flashStepMs(0.0001, 3), 1);      // never a timer of 0 ms, which would never end
    EXPECT_EQ(flashStepMs(-5, 3), 1);
    EXPECT_EQ(flashDeductionQuestion(0.5), "Du akzeptierst einen Abzug von " + formatPoints(0.5) + " P ?");
    EXPECT_EQ(alphabetText(1), QStringLiteral("abcdefghijklmnopqrsßtuvwxyzäöü"));
    EXPECT_EQ(alphabetText(3), QStringLiteral(",;.:-!?\""));
}

// t1 and t2 hand over to each other, so every 100 ms one of them fires and the word moves 20:
// 1250, 1270, then 1470 after ten more ticks. When countUp reports no further word, both timers
// stop, so nothing stays scheduled.
TEST(GameTimers, TwoFallingTimersMoveTwentyEveryHundred)
{
    GameTimers timers;
    FallingWords words;
    int t1 = 0, t2 = 0;
    int landings = 0;
    t1 = timers.add([&] { words.fall(false); timers.start(t2); }, 100);
    t2 = timers.add([&] {
        timers.start(t1);
        if (words.fall(true)) {
            ++landings;
            if (!words.countUp()) {
                timers.stop(t1);
                timers.stop(t2);
            }
        }
    }, 100);
    words.startWord();
    timers.start(t1);
    timers.advance(100);
    EXPECT_EQ(words.top(0), 1250);
    timers.advance(100);
    EXPECT_EQ(words.top(0), 1270);
    timers.advance(1000);
    EXPECT_EQ(words.top(0), 1470);
    // Word 0 lands after about 23 s, word 4 about 16 s after it started.
    timers.advance(22100);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(words.top(0), 5880);
    EXPECT_EQ(words.wordIndex(), 1);
    timers.advance(200000);
    EXPECT_EQ(landings, 5);
    EXPECT_TRUE(words.finished());
    EXPECT_FALSE(timers.untilNext().has_value());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(words.top(k), FallingWords::kRestTops[k]);
}

// The timer a started at 0 fires at 300 even though start was called again at 200. A timer with
// interval 0 never fires and does not count for untilNext.
TEST(GameTimers, OnTimerIsNotRestartedAndZeroNeverTicks)
{
    GameTimers timers;
    int ticks = 0;
    const int a = timers.add([&] { ++ticks; }, 300);
    const int zero = timers.add([&] { ++ticks; }, 0);
    timers.start(a);
    timers.start(zero);
    timers.advance(200);
    timers.start(a); // already on: keeps its period
    timers.advance(100);
    EXPECT_EQ(ticks, 1);
    // setInterval restarts the countdown: nothing at 49 ms, one tick at 50 ms, and the next is 50
    // ms away.
    timers.setInterval(a, 50); // a new interval starts anew
    timers.advance(49);
    EXPECT_EQ(ticks, 1);
    timers.advance(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timers.untilNext(), 50);
}

// Every character of the four button alphabets must map to a different, non-alphanumeric
// character, with no two mapping alike.
TEST(SecretWriting, IsAOneToOneCodeWithoutLetters)
{
    QString all;
    for (int button = 0; button < 4; ++button)
        all += alphabetText(button);
    const QString coded = secretWriting(all);
    ASSERT_EQ(coded.size(), all.size());
    QSet<QChar> seen;
    for (int k = 0; k < all.size(); ++k) {
        const int plain = all[k].unicode();
        EXPECT_NE(coded[k], all[k]) << plain;
        EXPECT_FALSE(coded[k].isLetterOrNumber()) << plain;
        EXPECT_FALSE(seen.contains(coded[k])) << "twice: " << plain;
        seen.insert(coded[k]);
    }
    // The secret-writing alphabet holds exactly one sign for each of these characters.
    EXPECT_EQ(secretWritingAlphabet().size(), all.size());
    // Blanks, line breaks and other signs stay as they are.
    EXPECT_EQ(secretWriting(QStringLiteral("a b\n°")),
              secretWriting(QStringLiteral("a")) + QStringLiteral(" ") + secretWriting(QStringLiteral("b")) + QStringLiteral("\n°"));
}
