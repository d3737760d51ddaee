/*
 * Tests the caption-button side of the library: which control or message a dialog kind and its
 * controls lead to, where the free caption ends and where the buttons go, the placement cache kept
 * per entry, button hit tests and click timing, and the folder texts written into the shared
 * record. Most tests are tables of cases, each run through one call, with the case name streamed
 * into any failure. Hit tests are faked by functors that answer kHitCaption inside a range and 20
 * elsewhere. The caption search is checked against a reference walk that asks every fourth point.
 * The record tests check that writes to the extra-item buffer leave the field behind it alone.
 */
#include "caption.h"
#include "test_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace dravik {
namespace {

// Answers HasControl from a fixed set of ids, standing in for a dialog's real controls.
struct FakeControls : ControlProbe {
    std::set<int> ids;
    explicit FakeControls(std::set<int> s) : ids(std::move(s)) {}
    bool HasControl(int id) const override { return ids.count(id) != 0; }
};

// Takes the first set by value, so each case can build its controls from the shared five plus
// extras.
std::set<int> Join(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

TEST(Target, RulesPerKind)
{
    using K = WindowKind;
    using T = Target::Kind;
    // The cases treat these five controls, all present together, as a file dialog. With one
    // missing, as 1091 is in the fourth case, there is no target.
    const std::set<int> five = {1090, 1136, 1089, 1137, 1091};
    struct Case {
        const char* name;
        K kind;
        std::set<int> controls;
        TargetFacts facts;
        std::optional<T> target;
        int controlId;
    };
    // With name box 1148 and control 1184 the target is 1148; without 1184 it is 1152. Browse
    // needs 14145, 14146 and one of 14147 or 14150. Cases with empty facts leave all three false,
    // so their result rests on kind and controls alone. Kind None gives no target even with every
    // control and fact present.
    const Case cases[] = {
        {"file dialog with name box and 1184", K::CommonDialog, Join(five, {1148, 1184, 1152}), {}, T::Control, 1148},
        {"name box without 1184 takes the field", K::CommonDialog, Join(five, {1148, 1152}), {}, T::Control, 1152},
        {"five controls, no name control", K::CommonDialog, Join(five, {1148}), {}, std::nullopt, 0},
        {"one of the five missing", K::CommonDialog, {1090, 1136, 1089, 1137, 1148, 1184}, {}, std::nullopt, 0},
        {"folder browse with 14147", K::CommonDialog, {14145, 14146, 14147}, {}, T::BrowseMessage, 0},
        {"folder browse with 14150", K::CommonDialog, {14145, 14146, 14150}, {}, T::BrowseMessage, 0},
        {"folder browse without 14147/14150", K::CommonDialog, {14145, 14146}, {}, std::nullopt, 0},
        {"message box", K::CommonDialog, {1, 2, 65535}, {}, std::nullopt, 0},
        {"file dialog beats browse controls", K::CommonDialog, Join(five, {1152, 14145, 14146, 14147}), {},
         T::Control, 1152},
        // Browse controls count only where the five file-dialog controls are
        // not all there: a file dialog without a name control is not a
        // folder-browse dialog.
        {"five controls without a name control and browse controls", K::CommonDialog,
         Join(five, {14145, 14146, 14147}), {}, std::nullopt, 0},
        {"four of five and browse controls", K::CommonDialog, {1090, 1136, 1089, 1137, 14145, 14146, 14150}, {},
         T::BrowseMessage, 0},
        {"office 97", K::Office97Dialog, {39, 36, 44}, {}, T::Control, 39},
        {"office 97 incomplete", K::Office97Dialog, {39, 36}, {}, std::nullopt, 0},
        {"office 2000", K::Office2000Dialog, {45, 48, 53}, {}, T::Control, 48},
        {"TfFileDlg with saved combo", K::TfFileDialog, {}, {false, true, false}, T::SavedComboChild, 1001},
        {"TfFileDlg without", K::TfFileDialog, {1001}, {}, std::nullopt, 0},
        {"Explorer, switch on", K::ExplorerWindow, {}, {true, false, true}, T::Shell, 0},
        {"Explorer, switch off", K::ExplorerWindow, {}, {false, false, true}, std::nullopt, 0},
        {"Explorer without view", K::ExplorerWindow, {}, {true, false, false}, std::nullopt, 0},
        {"kind 0", K::None, Join(five, {1148, 1184}), {true, true, true}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto target = ChooseTarget(c.kind, FakeControls(c.controls), c.facts);
        // The ASSERT ends the test before target is dereferenced if it is empty while a target was
        // expected.
        ASSERT_EQ(target.has_value(), c.target.has_value()) << c.name;
        if (!target)
            continue;
        EXPECT_EQ(target->kind, *c.target) << c.name;
        EXPECT_EQ(target->controlId, c.controlId) << c.name;
        // Only a browse-message target carries the folder-browse flag and message 1126; every
        // other target expects both cleared.
        const bool browse = *c.target == T::BrowseMessage;
        EXPECT_EQ(target->folderBrowse, browse) << c.name;
        EXPECT_EQ(target->message, browse ? 1126u : 0u) << c.name;
    }
}

// A caption line from x = 104 to 430 on a window 100..500, then the
// system buttons.
struct FakeCaption {
    // The defaults give caption hits from 104 to 430 on a window 100..500, and y = 66, which is
    // the top of 50 plus the 16 the walk asks at.
    explicit FakeCaption(int f = 104, int t = 431, std::set<int> h = {}, int yy = 66)
        : from(f), to(t), y(yy), holes(std::move(h))
    {
    }
    int from, to; // caption hits in [from, to)
    int y;
    std::set<int> holes; // x with no caption inside the range
    int operator()(int x, int yy) const
    {
        EXPECT_EQ(yy, y);
        // Anything outside the range or on a hole answers 20, a value that is not kHitCaption.
        return x >= from && x < to && !holes.count(x) ? kHitCaption : 20;
    }
};

TEST(CaptionButtons, SearchFindsTheEndOfTheFreeCaption)
{
    // The expected offset is the caption end less the window's left edge, less the button shift,
    // and less 5 more when maximized. For example, 431 - 100 = 331, less 3 gives 328, and less 5
    // more gives 323.
    const Rect window{100, 50, 500, 300};
    struct Case {
        const char* name;
        FakeCaption caption;
        std::int32_t shift;
        bool maximized;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"plain", FakeCaption(), 0, false, 331},
        {"button shift", FakeCaption(), 3, false, 328},
        {"maximized shift too", FakeCaption(), 3, true, 323},
        {"no caption", FakeCaption(0, 0), 0, false, 0},
        // Caption at 424 and 420, none at 416: the run that counts is 412,
        // 408, 404, and the walk right from 412 ends at the hole.
        {"broken runs", FakeCaption(104, 425, {416}), 0, false, 316},
        // A window that answers "caption" beyond its own edge: the walk
        // right stops at the edge.
        {"caption past the right edge", FakeCaption(104, 100000), 0, false, 400},
    };
    for (const Case& c : cases) {
        // std::cref hands the search a reference to the case's functor.
        EXPECT_EQ(SearchCaptionOffset(window, std::cref(c.caption), c.shift, c.maximized, 5), c.offset) << c.name;
    }
}

// The walk as first written, asking every point it passes: the reference
// that the walk in use must match.
std::optional<std::int32_t> ReferenceCaptionEnd(const Rect& window, const std::function<int(int, int)>& hitTest)
{
    // The walk asks a single line, 16 below the window's top, which is the line the fakes expect.
    const int y = window.top + 16;
    int run = 0;
    int first = 0;
    // Steps left four points at a time, starting four inside the right edge and stopping at 0, so
    // points left of 0 are never asked. The subtraction is done in 64 bits so that a very small
    // right edge does not overflow.
    for (std::int64_t x = std::int64_t{window.right} - 4; x >= 0; x -= 4) {
        if (hitTest(static_cast<int>(x), y) != kHitCaption) {
            run = 0;
            continue;
        }
        // The first hit of a run is its rightmost point, and any miss resets the run, so three
        // hits four apart are needed.
        if (run++ == 0)
            first = static_cast<int>(x);
        if (run == 3)
            break;
    }
    if (run < 3)
        return std::nullopt;
    // From the run's rightmost hit it walks right one point at a time to the first miss or the
    // right edge. In the plain case, 496 down to 432 miss and 428, 424 and 420 hit; the walk from
    // 428 then ends at 431.
    int x = first;
    while (x < window.right && hitTest(x, y) == kHitCaption)
        ++x;
    return x;
}

TEST(CaptionButtons, TheWalkAsksFewerPointsAndPlacesTheButtonsAlike)
{
    // The caption lines of the windows the wine scenarios show, as system
    // frames lay them out: the caption from the left frame to the system
    // boxes, at the windows' sizes and at places on and off the screen.
    const CaptionMetrics m{18, 18, 3, 3, 4};
    struct Case {
        const char* name;
        Rect window;
        int captionFrom, captionTo; // relative to the window's left edge
        std::set<int> holes;        // relative points inside that answer otherwise
        CaptionStyle style;
    };
    // Relative 4..95 on the window at -400 lies wholly left of 0, so the reference finds nothing
    // and both sides fall back to the computed offset. The too-narrow caption gives hits only at
    // 400 and 404, one short of a run of three.
    const Case cases[] = {
        {"open dialog (close and help boxes)", {262, 134, 825, 517}, 3, 523, {}, {false, true, false, false}},
        {"table dialog, older layout", {50, 50, 555, 410}, 3, 482, {}, {}},
        {"table dialog, enlarged", {50, 20, 800, 452}, 3, 727, {}, {}},
        {"resizable table dialog", {50, 50, 800, 482}, 4, 725, {}, {true, false, false, false}},
        {"folder window (three boxes)", {10, 10, 310, 210}, 4, 230, {}, {true, false, true, true}},
        {"office dialog", {10, 10, 410, 310}, 4, 330, {}, {true, false, true, true}},
        {"folder-browse dialog", {300, 200, 620, 560}, 3, 297, {}, {}},
        {"benchmark window at the screen's corner", {0, 0, 565, 385}, 4, 495, {}, {true, false, true, true}},
        {"window reaching past the screen's left edge", {-400, 30, 165, 415}, 4, 95, {}, {true, false, true, true}},
        {"caption broken by a hole", {100, 50, 500, 300}, 4, 325, {318}, {}},
        {"caption ending on a step of four", {100, 50, 500, 300}, 4, 324, {}, {}},
        {"caption up to the right edge", {100, 50, 500, 300}, 4, 400, {}, {}},
        {"no caption on the line", {100, 50, 665, 435}, 0, 0, {}, {true, false, true, true}},
        {"too narrow a caption", {100, 50, 500, 300}, 300, 308, {}, {}},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const auto hitTest = [&](int x, int y) {
            ++asked;
            EXPECT_EQ(y, c.window.top + 16) << c.name;
            const int relative = x - c.window.left;
            return relative >= c.captionFrom && relative < c.captionTo && !c.holes.count(relative) ? kHitCaption
                                                                                                   : 20;
        };
        // The reference runs first so that asked holds its count; the counter is then cleared for
        // the walk under test.
        const auto reference = ReferenceCaptionEnd(c.window, hitTest);
        const int referenceAsked = asked;
        asked = 0;
        const auto end = FindCaptionEnd(c.window, hitTest);
        EXPECT_EQ(end, reference) << c.name;
        EXPECT_LE(asked, referenceAsked) << c.name;
        if (reference) {
            EXPECT_LT(asked, referenceAsked) << c.name << ": a found end saves at least the first point";
        }
        for (const bool maximized : {false, true}) {
            // An offset of 0 on either side falls back to the offset computed from width, metrics
            // and style.
            std::int32_t offset = CaptionOffsetFromEnd(end, c.window.left, 3, maximized, 5);
            if (offset == 0)
                offset = ComputedCaptionOffset(c.window.Width(), m, c.style);
            // Mirrors the search's rule: the end, less the shift of 3, less the left edge, and
            // less 5 when maximized.
            std::int32_t referenceOffset = reference ? *reference - 3 - c.window.left - (maximized ? 5 : 0) : 0;
            if (referenceOffset == 0)
                referenceOffset = ComputedCaptionOffset(c.window.Width(), m, c.style);
            // Rectangles are compared rather than offsets, once for each maximized state.
            EXPECT_EQ(ButtonRects(offset, m, c.style), ButtonRects(referenceOffset, m, c.style)) << c.name;
        }
    }
}

TEST(CaptionButtons, PlacementIsRememberedPerEntryForItsKey)
{
    // Find reports a hit through its result and writes the stored end, which may be empty, into
    // its third argument.
    PlacementCache cache;
    PlacementKey key;
    key.window = 0x10042;
    key.width = 565;
    key.height = 385;
    key.style = 0x14CF0000;
    key.metrics = {18, 18, 3, 3, 4};
    std::optional<std::int32_t> end;
    EXPECT_FALSE(cache.Find(7, key, end)) << "nothing stored yet";
    cache.Store(7, key, 495);
    ASSERT_TRUE(cache.Find(7, key, end));
    EXPECT_EQ(end, 495);
    // Placements are stored per entry number, so the same key under entry 8 misses.
    EXPECT_FALSE(cache.Find(8, key, end)) << "another entry";

    // Any change of what the hit tests depend on walks again.
    const auto changed = [&](auto change) {
        // Each change copies the stored key and alters one field; a miss for entry 7 shows that
        // field is part of the key.
        PlacementKey k = key;
        change(k);
        std::optional<std::int32_t> e;
        return !cache.Find(7, k, e);
    };
    EXPECT_TRUE(changed([](PlacementKey& k) { k.window = 0x10044; }));
    EXPECT_TRUE(changed([](PlacementKey& k) { k.width += 1; }));
    EXPECT_TRUE(changed([](PlacementKey& k) { k.height -= 1; }));
    EXPECT_TRUE(changed([](PlacementKey& k) { k.leftBeyondScreen = -3; }));
    EXPECT_TRUE(changed([](PlacementKey& k) { k.style |= 0x01000000; })); // maximized
    EXPECT_TRUE(changed([](PlacementKey& k) { k.exStyle = 0x400; }));     // context help
    EXPECT_TRUE(changed([](PlacementKey& k) { k.captionHeight = 22; }));
    EXPECT_TRUE(changed([](PlacementKey& k) { k.sizingFrameWidth = 8; }));
    EXPECT_TRUE(changed([](PlacementKey& k) { k.metrics.captionButtonWidth = 24; }));

    // A window without a caption line is remembered as such.
    cache.Store(7, key, std::nullopt);
    // end is set first, so the hit below shows that Find wrote the stored empty end over it.
    end = 1;
    ASSERT_TRUE(cache.Find(7, key, end));
    EXPECT_FALSE(end.has_value());
    // Forget drops entry 7's placement, so the same key misses again.
    cache.Forget(7);
    EXPECT_FALSE(cache.Find(7, key, end));
    // Numbers outside the table are ignored.
    cache.Store(0, key, 1);
    cache.Store(129, key, 1);
    EXPECT_FALSE(cache.Find(0, key, end));
    EXPECT_FALSE(cache.Find(129, key, end));
}

TEST(CaptionButtons, ComputedOffsetAndRectangles)
{
    const CaptionMetrics m{18, 18, 3, 3, 4};
    struct Case {
        const char* name;
        CaptionStyle style;
        std::int32_t offset;
        std::int32_t top;
    };
    // w = 16: width 400 - 38 - 3 = 359, less 20 for help, 16 per box.
    const Case cases[] = {
        {"close box only", {false, false, false, false}, 359, 5},
        {"context help", {false, true, false, false}, 339, 5},
        {"sizing frame, both boxes", {true, false, true, true}, 327, 6},
        {"everything", {true, true, true, true}, 307, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputedCaptionOffset(400, m, c.style), c.offset) << c.name;
        // Button 1 ends at the offset and button 2 sits 16 to its left, each 16 wide and 14 high.
        const auto r = ButtonRects(c.offset, m, c.style);
        EXPECT_EQ(r[0], (Rect{c.offset - 16, c.top, c.offset, c.top + 14})) << c.name;
        EXPECT_EQ(r[1], (Rect{c.offset - 32, c.top, c.offset - 16, c.top + 14})) << c.name;
    }
    EXPECT_EQ(IconSize(m), 12);
}

TEST(CaptionButtons, HitTestButtonOneFirstAndCountBounded)
{
    WindowEntry e{};
    e.buttons[0] = {100, 5, 116, 19};
    e.buttons[1] = {84, 5, 116, 19}; // overlapping: button 1 wins
    struct Case {
        std::int16_t count;
        std::int32_t x, y;
        int button;
    };
    // Right and bottom edges lie outside, so 116,10 and 90,19 miss. A count of 1 leaves only
    // button 1 in play, 7 acts as 2, and 0 or -3 find nothing.
    const Case cases[] = {
        {2, 100, 5, 1}, {2, 115, 18, 1}, {2, 116, 10, 0}, {2, 90, 10, 2}, {2, 90, 19, 0},
        {1, 90, 10, 0}, {0, 100, 5, 0},  {7, 90, 10, 2},  {-3, 100, 5, 0},
    };
    for (const Case& c : cases) {
        // One entry is reused for all cases; only its count changes.
        e.buttonCount = c.count;
        EXPECT_EQ(ButtonAt(e, c.x, c.y), c.button) << c.count << " " << c.x << "," << c.y;
    }
}

TEST(CaptionButtons, ClicksWithinOneHundredMillisecondsOfAMenuPassOn)
{
    // Window at 200,100; button 1 at 100..116 x 5..19 inside it.
    struct Case {
        const char* name;
        std::int16_t pressed;
        std::uint32_t lastMenu; // tick of the last menu, 0 none
        bool captionClick;
        std::uint32_t now;
        int button;             // the menu the click opens, 0 passed on
        std::int16_t pressedAfter;
    };
    // Point 308,110 is 108,10 inside the window, which is on button 1. A press within 100 ms of
    // the last menu, 100 included, is passed on and keeps the button pressed; a later press opens
    // menu 1 and releases the button. Tick differences wrap modulo 2^32: 0xFFFFFFF0 to 0x40 is 80
    // ms, and to 0x86 is 150 ms.
    const Case cases[] = {
        {"first click", 0, 0, true, 5000, 1, 0},
        {"50 ms after the menu", 1, 5000, true, 5050, 0, 1},
        {"exactly 100 ms after", 1, 5000, true, 5100, 0, 1},
        {"101 ms after", 1, 5000, true, 5101, 1, 0},
        {"a client-area press releases the button but opens nothing", 1, 5000, false, 5200, 0, 0},
        {"a client-area press within 100 ms changes nothing", 1, 5000, false, 5020, 0, 1},
        {"tick count wrapped, 80 ms after", 1, 0xFFFFFFF0u, true, 0x40, 0, 1},
        {"tick count wrapped, 150 ms after", 1, 0xFFFFFFF0u, true, 0x86, 1, 0},
        {"pressed without a menu tick (mutex not taken) stays", 2, 0, true, 9000, 0, 2},
    };
    for (const Case& c : cases) {
        WindowEntry e{};
        e.buttonCount = 2;
        e.windowRect = {200, 100, 600, 400};
        e.buttons[0] = {100, 5, 116, 19};
        e.buttons[1] = {84, 5, 100, 19};
        e.pressedButton = c.pressed;
        e.lastMenuTick = c.lastMenu;
        EXPECT_EQ(CaptionClick(e, c.captionClick, 308, 110, c.now), c.button) << c.name;
        EXPECT_EQ(e.pressedButton, c.pressedAfter) << c.name;
        // The menu tick ends up cleared exactly when the button ends released or when no tick was
        // ever set.
        EXPECT_EQ(e.lastMenuTick == 0, c.pressedAfter == 0 || c.lastMenu == 0) << c.name;
    }
    // Points are taken relative to the stored window rectangle.
    WindowEntry e{};
    e.buttonCount = 2;
    e.windowRect = {200, 100, 600, 400};
    e.buttons[0] = {100, 5, 116, 19};
    e.buttons[1] = {84, 5, 100, 19};
    // 290 and 316 become 90 and 116. 90 lies on button 2, while 116 is button 1's right edge and
    // so lies outside both buttons.
    EXPECT_EQ(CaptionClick(e, true, 290, 110, 1), 2);
    EXPECT_EQ(CaptionClick(e, true, 316, 110, 1), 0);
    e.windowRect = {-0x7FFFFFFF, 0, 0, 0}; // a sum that does not fit 32 bits wraps
    EXPECT_EQ(CaptionClick(e, true, 0x7FFFFFFF, 10, 1), 0);
}

TEST(FolderTexts, MenuTextsShowAnAmpersandAsItself)
{
    struct Case {
        const char* text;
        std::string menu;
    };
    // Each & is doubled, because a single & in a menu text marks the next letter as a shortcut
    // instead of being shown.
    const Case cases[] = {
        {"A&B  (C:)", "A&&B  (C:)"},
        {"&", "&&"},
        {"&&x&", "&&&&x&&"},
        {"Briefe  (C:)", "Briefe  (C:)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuText(c.text), c.menu) << c.text;
    // DisplayForm's result passes through MenuText unchanged except for the doubling.
    EXPECT_EQ(MenuText(DisplayForm("C:\\Daten\\A&B\\", false)), "A&&B  (C:)");
}

TEST(FolderTexts, DisplayForm)
{
    struct Case {
        const char* path;
        bool fullPath;
        std::string form;
    };
    // Without the full-path switch the text is the last name, two spaces, and in brackets the
    // drive upper-cased or the \\server\share root; a relative path gives the name alone. With the
    // switch it is the path as given, less any trailing backslash.
    const Case cases[] = {
        {"c:\\Daten\\Briefe\\", false, "Briefe  (C:)"},
        {"\\\\srv\\doc\\Plan\\", false, "Plan  (\\\\srv\\doc)"},
        {"c:\\Daten\\Briefe\\", true, "c:\\Daten\\Briefe"},
        {"\\\\srv\\doc\\Plan", true, "\\\\srv\\doc\\Plan"},
        {"D:\\", false, "D:  (D:)"},
        {"\\\\srv\\doc\\", false, "doc  (\\\\srv\\doc)"},
        {"\\\\srv", false, "srv  (\\\\srv)"},
        {"relative\\dir\\", false, "dir"},
        {"", false, ""},
        {"x", false, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayForm(c.path, c.fullPath), c.form) << c.path;
    // The share is looked for in the first 260 characters only.
    const std::string longServer = "\\\\" + std::string(300, 's') + "\\doc\\Plan\\";
    // With a 300-character server name no share falls inside that limit, so the brackets show the
    // first 260 characters.
    EXPECT_EQ(DisplayForm(longServer, false), "Plan  (" + longServer.substr(0, 260) + ")");
}

TEST(FolderTexts, FolderFromExplorerTitle)
{
    struct Case {
        const char* title;
        std::string folder;
    };
    const Case cases[] = {
        {"Exploring - C:\\Daten", "C:\\Daten"},
        {"C:\\", "C:\\"},
        {"Briefe (\\\\srv\\doc\\Briefe)", "\\\\srv\\doc\\Briefe)"},
        {"x:\\a and \\\\srv\\b", "x:\\a and \\\\srv\\b"},
        {":\\Daten", ""}, // no drive letter before it
        {"Eigene Dateien", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderFromTitle(c.title), c.folder) << c.title;
}

TEST(FolderTexts, FolderWithBackslashIsCutAt260)
{
    EXPECT_EQ(FolderWithBackslash("C:\\Daten"), "C:\\Daten\\");
    // A folder already ending in a backslash gets no second one, and an empty folder stays empty.
    EXPECT_EQ(FolderWithBackslash("C:\\"), "C:\\");
    EXPECT_EQ(FolderWithBackslash(""), "");
    // The string_view holds a zero inside it; the folder ends at that zero before the backslash is
    // added.
    EXPECT_EQ(FolderWithBackslash(std::string_view("C:\\a\0b", 6)), "C:\\a\\");
    const std::string longPath = "C:\\" + std::string(300, 'd');
    // A 300-character path is cut to 260 characters and then gets its backslash, 261 in all.
    EXPECT_EQ(FolderWithBackslash(longPath), longPath.substr(0, 260) + "\\");
}

TEST(FolderTexts, OnlyFoldersADialogCanEnterAreGoneTo)
{
    struct Case {
        std::string path;
        bool enterable;
    };
    const std::string deep = "C:\\" + std::string(244, 'd'); // 247, 248 with its backslash
    // The limit is 248 characters, measured with a trailing backslash added. Refused are paths
    // relative to a drive, a folder or the current drive; tabs and ; " | < > / : * ?; doubled
    // backslashes; UNC paths without a share or with an empty part; and an embedded zero. The ..
    // form and code-page letters above 127 pass.
    const Case cases[] = {
        {"C:\\Daten\\Briefe\\", true},
        {"c:\\", true},
        {"D:\\Daten", true},
        {"\\\\srv\\doc\\Plan\\", true},
        {"C:\\Daten\\M\xE4rz \xA7 1\\", true}, // letters of the code page beyond ASCII
        {"C:\\a\\..\\b\\", true},
        {deep, true},
        {deep + "d", false}, // 249 with its backslash
        {"C:\\" + std::string(257, 'x') + "\\", false}, // 260 long
        {"C:\\" + std::string(3000, 'x') + "\\", false},
        {"", false},
        {"C:Zabc\\", false},                // relative to drive C's own folder
        {"Daten\\Briefe\\", false},         // relative to the dialog's folder
        {"\\Daten\\", false},               // relative to the current drive
        {"1:\\Daten\\", false},
        {"C:\\x\ty\\", false},
        {"C:\\x;y\\", false},
        {"C:\\a\"b\\", false},
        {"C:\\bad|na<me>\\", false},
        {"C:\\a/b\\", false},
        {"C:\\a:b\\", false},
        {"C:\\*.txt", false},
        {"C:\\wer?\\", false},
        {"C:\\a\\\\b\\", false},
        {"\\\\srv", false},
        {"\\\\\\doc\\", false},
        {"\\\\srv\\\\doc\\", false},
        {std::string("C:\\a\0b\\", 7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEnterableFolderPath(c.path), c.enterable) << c.path.size() << " " << c.path.substr(0, 40);
}

TEST(FolderTexts, ExtraItemAndCommandFolderStayInTheBuffer)
{
    auto rec = test::ZeroRecord();
    EXPECT_EQ(ExtraItemText("Neu", "Briefe  (C:)"), "Neu: \"Briefe  (C:)\"");
    SetExtraItem(*rec, ExtraItemText("Neu", "Briefe  (C:)"));
    // The folder is written right after the text's zero: the 19-character item ends at 19, so the
    // folder starts at 20.
    SetCommandFolder(*rec, "C:\\Daten\\Briefe\\");
    EXPECT_EQ(FieldText(rec->extraItem, 2048), "Neu: \"Briefe  (C:)\"");
    EXPECT_EQ(FieldText(rec->extraItem + 20, 2048 - 20), "C:\\Daten\\Briefe\\");

    // A text that fills the buffer is cut and leaves no room for a folder.
    rec->recentCount = 0x1234; // the field right behind the buffer
    // 5000 characters are cut to 2047 plus the zero, filling all 2048 bytes, so SetCommandFolder
    // finds no room and writes nothing past the buffer.
    SetExtraItem(*rec, std::string(5000, 'x'));
    EXPECT_EQ(FieldText(rec->extraItem, 2048), std::string(2047, 'x'));
    SetCommandFolder(*rec, "C:\\");
    EXPECT_EQ(rec->recentCount, 0x1234);
    // The folder is cut to the room that is left.
    SetExtraItem(*rec, std::string(2040, 'y'));
    // Text of 2040 characters has its zero at 2040, so the folder starts at 2041 and gets the 7
    // bytes left: 6 characters and a zero.
    SetCommandFolder(*rec, "C:\\Daten\\Briefe\\");
    EXPECT_EQ(FieldText(rec->extraItem + 2041, 7), "C:\\Dat");
    EXPECT_EQ(rec->recentCount, 0x1234);
    // A buffer without its zero (written by someone else) takes no folder.
    std::memset(rec->extraItem, 'z', sizeof rec->extraItem);
    SetCommandFolder(*rec, "C:\\");
    EXPECT_EQ(rec->recentCount, 0x1234);
    // The last byte is still 'z', so not even a zero was written.
    EXPECT_EQ(rec->extraItem[2047], 'z');
}

TEST(Windows9x, OnlyOfficeDialogsTakeWideTextAndOnlyOn9x)
{
    using K = WindowKind;
    // For every kind checked, wide text is taken only by the two Office kinds and only when the
    // second argument is true.
    for (K kind : {K::CommonDialog, K::Office97Dialog, K::Office2000Dialog, K::TfFileDialog, K::ExplorerWindow}) {
        const bool office = kind == K::Office97Dialog || kind == K::Office2000Dialog;
        EXPECT_EQ(TakesWideText(kind, true), office) << static_cast<int>(kind);
        EXPECT_FALSE(TakesWideText(kind, false)) << static_cast<int>(kind);
    }
}

} // namespace
} // namespace dravik
