#include "caption.h"
#include "test_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dravik {
namespace {

struct FakeControls : ControlProbe {
    std::set<int> ids;
    explicit FakeControls(std::set<int> s) : ids(std::move(s)) {}
    bool HasControl(int id) const override { return ids.count(id) != 0; }
};

std::set<int> Join(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

TEST(Target, RulesPerKind)
{
    using K = WindowKind;
    using T = Target::Kind;
    const std::set<int> five = {1090, 1136, 1089, 1137, 1091};
    struct Case {
        const char* name;
        K kind;
        std::set<int> controls;
        TargetFacts facts;
        std::optional<T> target;
        int controlId;
    };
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
        ASSERT_EQ(target.has_value(), c.target.has_value()) << c.name;
        if (!target)
            continue;
        EXPECT_EQ(target->kind, *c.target) << c.name;
        EXPECT_EQ(target->controlId, c.controlId) << c.name;
        const bool browse = *c.target == T::BrowseMessage;
        EXPECT_EQ(target->folderBrowse, browse) << c.name;
        EXPECT_EQ(target->message, browse ? 1126u : 0u) << c.name;
    }
}

// A caption line from x = 104 to 430 on a window 100..500, then the
// system buttons.
struct FakeCaption {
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
        return x >= from && x < to && !holes.count(x) ? kHitCaption : 20;
    }
};

TEST(CaptionButtons, SearchFindsTheEndOfTheFreeCaption)
{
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
        EXPECT_EQ(SearchCaptionOffset(window, std::cref(c.caption), c.shift, c.maximized, 5), c.offset) << c.name;
    }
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
    const Case cases[] = {
        {2, 100, 5, 1}, {2, 115, 18, 1}, {2, 116, 10, 0}, {2, 90, 10, 2}, {2, 90, 19, 0},
        {1, 90, 10, 0}, {0, 100, 5, 0},  {7, 90, 10, 2},  {-3, 100, 5, 0},
    };
    for (const Case& c : cases) {
        e.buttonCount = c.count;
        EXPECT_EQ(ButtonAt(e, c.x, c.y), c.button) << c.count << " " << c.x << "," << c.y;
    }
}

TEST(FolderTexts, DisplayForm)
{
    struct Case {
        const char* path;
        bool fullPath;
        std::string form;
    };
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
    EXPECT_EQ(FolderWithBackslash("C:\\"), "C:\\");
    EXPECT_EQ(FolderWithBackslash(""), "");
    EXPECT_EQ(FolderWithBackslash(std::string_view("C:\\a\0b", 6)), "C:\\a\\");
    const std::string longPath = "C:\\" + std::string(300, 'd');
    EXPECT_EQ(FolderWithBackslash(longPath), longPath.substr(0, 260) + "\\");
}

TEST(FolderTexts, ExtraItemAndCommandFolderStayInTheBuffer)
{
    auto rec = test::ZeroRecord();
    EXPECT_EQ(ExtraItemText("Neu", "Briefe  (C:)"), "Neu: \"Briefe  (C:)\"");
    SetExtraItem(*rec, ExtraItemText("Neu", "Briefe  (C:)"));
    SetCommandFolder(*rec, "C:\\Daten\\Briefe\\");
    EXPECT_EQ(FieldText(rec->extraItem, 2048), "Neu: \"Briefe  (C:)\"");
    EXPECT_EQ(FieldText(rec->extraItem + 20, 2048 - 20), "C:\\Daten\\Briefe\\");

    // A text that fills the buffer is cut and leaves no room for a folder.
    rec->recentCount = 0x1234; // the field right behind the buffer
    SetExtraItem(*rec, std::string(5000, 'x'));
    EXPECT_EQ(FieldText(rec->extraItem, 2048), std::string(2047, 'x'));
    SetCommandFolder(*rec, "C:\\");
    EXPECT_EQ(rec->recentCount, 0x1234);
    // The folder is cut to the room that is left.
    SetExtraItem(*rec, std::string(2040, 'y'));
    SetCommandFolder(*rec, "C:\\Daten\\Briefe\\");
    EXPECT_EQ(FieldText(rec->extraItem + 2041, 7), "C:\\Dat");
    EXPECT_EQ(rec->recentCount, 0x1234);
    // A buffer without its zero (written by someone else) takes no folder.
    std::memset(rec->extraItem, 'z', sizeof rec->extraItem);
    SetCommandFolder(*rec, "C:\\");
    EXPECT_EQ(rec->recentCount, 0x1234);
    EXPECT_EQ(rec->extraItem[2047], 'z');
}

TEST(Windows9x, OnlyOfficeDialogsTakeWideTextAndOnlyOn9x)
{
    using K = WindowKind;
    for (K kind : {K::CommonDialog, K::Office97Dialog, K::Office2000Dialog, K::TfFileDialog, K::ExplorerWindow}) {
        const bool office = kind == K::Office97Dialog || kind == K::Office2000Dialog;
        EXPECT_EQ(TakesWideText(kind, true), office) << static_cast<int>(kind);
        EXPECT_FALSE(TakesWideText(kind, false)) << static_cast<int>(kind);
    }
}

} // namespace
} // namespace dravik
