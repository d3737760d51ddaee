/*
 * Checks HelpSearch, the help viewer's text search, through a RecordingPrompt that scripts the
 * typed answer and records every message box. Each case sets the text and runs search or
 * searchFor. It then reads back the 1-based hit positions, the current hit, whether forward and
 * back are enabled, and the selection, whose start is the hit minus one. Stepping, refusals with
 * the critical icon, keyword search, keyword sorting and the viewer's fixed texts are each checked
 * on their own.
 */
#include "helpsearch.h"
#include "recordingprompt.h"

#include <gtest/gtest.h>

#include <optional>

using namespace wk;

namespace {

// One scripted search: the text, the answer to the input box, the expected 1-based hits, the
// messages after the input prompt and whether forward ends up enabled.
struct SearchCase {
    const char* name;
    QString text;
    std::optional<QString> typed; // nullopt: the input box is cancelled
    QList<int> hits;
    QStringList messages;
    bool forward;
};

// "Winkel" is at 5 and 42, and the last word is lowercase, so a case-sensitive search gives two
// hits, not three.
const QString kHelp = QStringLiteral("Ein Winkel hat zwei Schenkel. Der rechte Winkel hat 90°. winkel");

} // namespace

TEST(HelpSearch, SearchFindsExactOverlappingHits)
{
    // Hits advance one character, not one match: "aa" in "aaa" is found at 1 and 2. Forward is on
    // only with more than one hit. " hat" lands on the blank at 11 and 48. An empty or cancelled
    // answer shows no message at all.
    const SearchCase cases[] = {
        {"overlapping hits count", "aaa", "aa", {1, 2}, {" 2 Suchstelle(n) gefunden"}, true},
        {"letter case matters", kHelp, "Winkel", {5, 42}, {" 2 Suchstelle(n) gefunden"}, true},
        {"one hit leaves forward off", kHelp, "90°", {53}, {" 1 Suchstelle(n) gefunden"}, false},
        {"not found", "der winkel", "Winkel", {}, {"<Winkel>  nicht vorhanden!"}, false},
        {"blanks are searched as typed", kHelp, " hat", {11, 48}, {" 2 Suchstelle(n) gefunden"}, true},
        {"one character is refused", kHelp, "W", {}, {"Ein Stichwort muss länger als ein Zeichen sein!"}, false},
        {"an empty answer ends the search", kHelp, "", {}, {}, false},
        {"cancelling ends the search", kHelp, std::nullopt, {}, {}, false},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompt prompt;
        prompt.scriptInput(c.typed);
        HelpSearch search;
        search.setText(c.text);
        search.search(prompt);
        // Entry 0 is the input prompt, so the expected messages are compared from the second entry
        // on.
        ASSERT_GE(prompt.entries().size(), 1);
        EXPECT_EQ(prompt.entries()[0].text, QStringLiteral("Gib den Suchtext ein:"));
        EXPECT_EQ(prompt.texts().mid(1), c.messages);
        EXPECT_EQ(search.hits(), c.hits);
        EXPECT_EQ(search.hitCount(), c.hits.size());
        // After a search the first hit is current; with no hit the current hit is 0 and there is
        // no selection.
        EXPECT_EQ(search.currentHit(), c.hits.isEmpty() ? 0 : 1);
        EXPECT_EQ(search.forwardEnabled(), c.forward);
        EXPECT_FALSE(search.backEnabled());
        if (!c.hits.isEmpty()) {
            // Hit 5 selects from 4, with the length of the typed text.
            EXPECT_EQ(search.selection()->start, c.hits[0] - 1);
            EXPECT_EQ(search.selection()->length, c.typed->size());
        } else {
            EXPECT_FALSE(search.selection());
        }
    }
}

// 1500 letters hold 1499 overlapping "aa", but the search stops at 1000 hits, the last of them at
// position 1000.
TEST(HelpSearch, StopsAtTheThousandthHit)
{
    RecordingPrompt prompt;
    HelpSearch search;
    search.setText(QString(1500, u'a'));
    EXPECT_TRUE(search.searchFor(QStringLiteral("aa"), prompt));
    EXPECT_EQ(search.hitCount(), 1000);
    EXPECT_EQ(search.hits().last(), 1000);
    EXPECT_EQ(prompt.texts(), QStringList{" 1000 Suchstelle(n) gefunden"});
}

TEST(HelpSearch, SteppingEnablesTheButtonsAsThePupilGoes)
{
    // One button press and the state expected after it, with start being the 0-based selection
    // start.
    struct Step {
        char key; // F forward, B back
        int current;
        bool forward;
        bool back;
        int start;
    };
    // Three hits of "ab" at 1, 4 and 7.
    const Step steps[] = {
        {'F', 2, true, true, 3},
        {'F', 3, false, true, 6},
        {'B', 2, false, true, 3}, // back once: forward stays off
        {'B', 1, true, false, 0}, // at the first hit forward returns
        {'F', 2, true, true, 3},
    };
    RecordingPrompt prompt;
    HelpSearch search;
    search.setText(QStringLiteral("ab ab ab"));
    ASSERT_TRUE(search.searchFor(QStringLiteral("ab"), prompt));
    EXPECT_TRUE(search.forwardEnabled());
    EXPECT_FALSE(search.backEnabled());
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        // Going back from the last hit leaves forward off until the first hit is reached again, as
        // the third and fourth rows show.
        s.key == 'F' ? search.forward(prompt) : search.back(prompt);
        EXPECT_EQ(search.currentHit(), s.current);
        EXPECT_EQ(search.forwardEnabled(), s.forward);
        EXPECT_EQ(search.backEnabled(), s.back);
        EXPECT_EQ(search.selection()->start, s.start);
        EXPECT_EQ(search.selection()->length, 2);
    }
    EXPECT_EQ(prompt.texts().size(), 1); // only the count box
}

// Back before any search and forward past the last hit give the same critical message; the refused
// step leaves the current hit at 2.
TEST(HelpSearch, AStepPastTheHitsIsRefusedWithTheStopIcon)
{
    RecordingPrompt prompt;
    HelpSearch search;
    search.setText(QStringLiteral("ab ab"));
    search.back(prompt); // nothing searched yet
    search.searchFor(QStringLiteral("ab"), prompt);
    search.forward(prompt);
    search.forward(prompt);
    EXPECT_EQ(search.currentHit(), 2);
    EXPECT_EQ(prompt.texts(), (QStringList{"Keine weiteren Suchstellen!", " 2 Suchstelle(n) gefunden",
                                           "Keine weiteren Suchstellen!"}));
    EXPECT_EQ(prompt.entries()[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompt.entries()[2].icon, PromptIcon::Critical);
}

// Keyword search replaces the hits of an earlier text search. Without a keyword, or with an empty
// one, it returns false silently, and keyword() still reports the empty one as chosen.
TEST(HelpSearch, KeywordSearch)
{
    struct Case {
        const char* name;
        std::optional<QString> keyword;
        QStringList messages;
        bool found;
    };
    const Case cases[] = {
        {"no keyword chosen yet", std::nullopt, {}, false},
        {"the empty line searches nothing", QString(), {}, false},
        {"a keyword that occurs", QStringLiteral("Schenkel"), {" 1 Suchstelle(n) gefunden"}, true},
        {"a keyword that does not", QStringLiteral("Kreis"), {"<Kreis>  nicht vorhanden!"}, false},
        {"a one-letter keyword", QStringLiteral("E"), {"Ein Stichwort muss länger als ein Zeichen sein!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompt prompt;
        HelpSearch search;
        search.setText(kHelp);
        search.searchFor(QStringLiteral("Winkel"), prompt); // earlier hits are cleared
        // Drops the count message of the first search so only the keyword search's messages are
        // compared.
        prompt.clear();
        if (c.keyword)
            search.chooseKeyword(*c.keyword);
        EXPECT_EQ(search.searchKeyword(prompt), c.found);
        EXPECT_EQ(prompt.texts(), c.messages);
        EXPECT_EQ(search.hitCount(), c.found ? 1 : 0);
        EXPECT_FALSE(search.forwardEnabled());
        EXPECT_EQ(search.keyword(), c.keyword);
    }
}

// Letter case is ignored ("Test" before "tipp"), the empty keyword comes first and "Übung" follows
// straight after "Ubung".
TEST(HelpSearch, KeywordsSortLikeADictionary)
{
    EXPECT_EQ(sortedKeywords({"Zuordnung", "Übung", "", "tipp", "Test", "Bilder", "Ubung"}),
              (QStringList{"", "Bilder", "Test", "tipp", "Ubung", "Übung", "Zuordnung"}));
}

TEST(HelpSearch, TextsOfTheViewer)
{
    // The caption puts the file name in capitals.
    EXPECT_EQ(helptext::caption(QStringLiteral("vekhelp.asc")), QStringLiteral("Hilfedatei: VEKHELP.ASC"));
    EXPECT_EQ(helptext::noHelpFile(QStringLiteral("VEKHELP.ASC")),
              QStringLiteral("Keine Hilfedatei VEKHELP.ASC vorhanden oder der Pfad stimmt nicht, schade. Bitte in "
                             "dieser Sitzung nicht mehr aufrufen!"));
    EXPECT_EQ(helptext::keywordFrameCaption(), QStringLiteral("Wort anklicken und dann \"Stichwort suchen\" drücken"));
}
