#include "enlarge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dravik {

void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

TEST(Enlarge, WhichDialogsAreTouched)
{
    using M = EnlargeMode;
    struct Case {
        const char* name;
        EnlargeState state;
        M mode;
    };
    const Case cases[] = {
        {"switched off", {false, false, false, true, false}, M::None},
        {"already enlarged", {true, true, false, true, false}, M::None},
        {"fixed size", {true, false, false, false, false}, M::Rearrange},
        {"fixed size with tab control", {true, false, false, true, true}, M::None},
        {"first resizable of the process", {true, false, true, true, false}, M::ResizeOnly},
        {"second resizable of the process", {true, false, true, false, false}, M::None},
        {"resizable with tab control", {true, false, true, true, true}, M::ResizeOnly},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseEnlargeMode(c.state), c.mode) << c.name;
}

TEST(Enlarge, NewWindowRectangle)
{
    const Rect window{100, 50, 600, 450}; // 500 x 400
    struct Case {
        const char* name;
        int widthPercent, heightPercent;
        bool keepHeight;
        std::int32_t rightLimit, bottomLimit;
        Rect expected;
    };
    const Case cases[] = {
        {"150 % wide, height kept by percent", 150, 100, false, 10000, 10000, {100, 50, 850, 450}},
        {"both grow", 120, 125, false, 10000, 10000, {100, 50, 700, 550}},
        {"USERITEM keeps the height", 120, 200, true, 10000, 10000, {100, 50, 700, 450}},
        {"moved up to the bottom limit", 100, 150, false, 10000, 600, {100, 0, 600, 600}},
        {"moved left to the right limit", 200, 100, false, 1000, 10000, {0, 50, 1000, 450}},
        {"no lower bound on left and top", 300, 300, false, 200, 100, {-1300, -1100, 200, 100}},
        {"limits exactly met stay", 120, 125, false, 700, 550, {100, 50, 700, 550}},
        // A percentage below 100 is absent: that direction keeps its size.
        {"below 100 keeps the size", 80, 50, false, 10000, 10000, {100, 50, 600, 450}},
        {"1 % is no speck", 1, 1, false, 10000, 10000, {100, 50, 600, 450}},
        {"100 % keeps the size", 100, 100, false, 10000, 10000, {100, 50, 600, 450}},
        {"101 % grows", 101, 101, false, 10000, 10000, {100, 50, 605, 454}},
        {"-5 % wide is no width of thousands", -5, 120, false, 10000, 10000, {100, 50, 600, 530}},
        {"width 0 %", 0, 125, false, 10000, 10000, {100, 50, 600, 550}},
        {"height 0 %", 150, 0, false, 10000, 10000, {100, 50, 850, 450}},
        {"both negative", -50, -1, false, 10000, 10000, {100, 50, 600, 450}},
        {"absent width still kept inside the limits", 0, 100, false, 550, 10000, {50, 50, 550, 450}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnlargedWindowRect(window, c.widthPercent, c.heightPercent, c.keepHeight, c.rightLimit,
                                     c.bottomLimit),
                  c.expected)
            << c.name;

    // Division truncates toward zero, also for a negative product.
    EXPECT_EQ(EnlargedWindowRect({0, 0, 101, 10}, 133, 100, false, 10000, 10000).right, 134);
    EXPECT_EQ(EnlargedWindowRect({0, 0, -101, 10}, 133, 100, false, 10000, 10000).right, -134);
    // Products are 32-bit: 32767 x 100000 wraps to -1018267296.
    EXPECT_EQ(EnlargedWindowRect({0, 0, 100000, 10}, 32767, 100, false, 0x7FFFFFFF, 0x7FFFFFFF).right,
              -10182672);
}

TEST(Enlarge, CaptionStaysOnTheWorkArea)
{
    const Rect work{0, 0, 1024, 738}; // a task bar of 30 pixels below
    struct Case {
        const char* name;
        Rect window;
        Rect expected;
    };
    const Case cases[] = {
        {"inside stays", {100, 50, 700, 550}, {100, 50, 700, 550}},
        {"larger than the screen, moved up and left past it", {-4380, -2840, 1024, 768}, {0, 0, 5404, 3608}},
        {"left of the screen only", {-20, 50, 580, 450}, {0, 50, 600, 450}},
        {"below the work area keeps its caption on it", {100, 730, 700, 1130}, {100, 718, 700, 1118}},
        {"right of the work area keeps a corner on it", {1100, 50, 1700, 450}, {1004, 50, 1604, 450}},
        {"edges far apart do not overflow", {-2147483000, 0, 2147483000, 10}, {0, 0, -1296, 10}}, // wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepCaptionOnWorkArea(c.window, work, 20), c.expected) << c.name;
    EXPECT_EQ(KeepCaptionOnWorkArea({-50, -50, 50, 50}, Rect{}, 20), (Rect{-50, -50, 50, 50})) << "no work area";
}

using Changed = std::map<std::string, std::pair<Rect, ChildChange::What>>;

// Changes keyed "id class" (the toolbar and the Open button share id 1).
Changed ById(const std::vector<DialogChild>& children, const std::vector<ChildChange>& changes)
{
    Changed m;
    for (const ChildChange& c : changes) {
        const DialogChild& child = children.at(c.index);
        const std::string key = std::to_string(child.id) + " " + child.className;
        EXPECT_TRUE(m.emplace(key, std::make_pair(c.rect, c.what)).second) << key << " changed twice";
    }
    return m;
}

// Rectangles recorded from a fixed-size open dialog of the newer layout
// (client coordinates), with an inner dialog below the file list.
std::vector<DialogChild> NewerDialog()
{
    return {
        {1091, "Static", {6, 10, 60, 24}},
        {1137, "ComboBox", {64, 6, 300, 28}},
        {1, "ToolbarWindow32", {306, 4, 420, 30}},
        {1120, "ListBox", {6, 34, 420, 200}},
        {1121, "SHELLDLL_DefView", {6, 34, 420, 200}},
        {1090, "Static", {6, 212, 80, 226}},
        {1152, "Edit", {84, 208, 330, 230}},
        {1, "Button", {340, 208, 420, 232}}, // "Open": a button, not the toolbar
        {1089, "Static", {6, 240, 80, 254}},
        {1136, "ComboBox", {84, 236, 330, 258}},
        {2, "Button", {340, 238, 420, 262}},
        {0, "#32770", {0, 266, 426, 300}},
    };
}

TEST(Enlarge, NewerLayoutWiderOnly)
{
    const auto children = NewerDialog();
    ASSERT_EQ(LayoutOf(children), DialogLayout::Newer);
    const LayoutChanges out = NewerLayoutChanges(children, {}, 640, 306, 213, 0);
    auto m = ById(children, out.children);
    using W = ChildChange;
    // The buttons right of the file-name field move right; nothing moves
    // down. The "Open" button shares id 1 with the toolbar but the toolbar is
    // found by its class, so the button is moved as an ordinary child.
    const Changed expected = {
        {"1 ToolbarWindow32", {{519, 4, 633, 30}, W::kMove}},
        {"1137 ComboBox", {{64, 6, 513, 28}, W::kSize}},
        {"1152 Edit", {{84, 208, 543, 230}, W::kMoveAndSize}},
        {"1136 ComboBox", {{84, 236, 543, 258}, W::kMoveAndSize}},
        {"1120 ListBox", {{6, 34, 633, 200}, W::kSize}},
        {"1121 SHELLDLL_DefView", {{6, 34, 633, 200}, W::kSize}},
        {"1 Button", {{553, 208, 633, 232}, W::kMove}},
        {"2 Button", {{553, 238, 633, 262}, W::kMove}},
    };
    EXPECT_EQ(m, expected);
    EXPECT_FALSE(out.innerDialog) << "an inner dialog without children is left alone";
}

TEST(Enlarge, NewerLayoutTallerMovesTheLowerRowAndTheInnerDialog)
{
    const auto children = NewerDialog();
    // Inner dialog children in outer client coordinates: one below the split
    // edge's left, one right of it.
    const std::vector<DialogChild> inner = {{1040, "Button", {6, 270, 100, 290}}, {1041, "Button", {420, 270, 500, 290}}};
    const LayoutChanges out = NewerLayoutChanges(children, inner, 500, 360, -20, 40);
    auto m = ById(children, out.children);
    EXPECT_EQ(m.at("1121 SHELLDLL_DefView").first, (Rect{6, 34, 400, 240}));
    EXPECT_EQ(m.at("1090 Static").first, (Rect{6, 252, 80, 266})) << "below the lists: down only";
    EXPECT_EQ(m.at("1 Button").first, (Rect{320, 248, 400, 272})) << "right of the name field and below";
    EXPECT_FALSE(m.count("1091 Static")) << "left of the x limit and above the y limit";
    EXPECT_FALSE(m.count("0 #32770")) << "the inner dialog is sized on its own";
    ASSERT_TRUE(out.innerDialog);
    EXPECT_EQ(*out.innerDialog, 11u);
    EXPECT_EQ(out.innerDialogRect, (Rect{0, 266, 500, 360}));
    ASSERT_EQ(out.innerChildren.size(), 2u);
    EXPECT_EQ(out.innerChildren[0].rect, (Rect{6, 310, 100, 330}));
    EXPECT_EQ(out.innerChildren[1].rect, (Rect{400, 270, 480, 290}));
}

TEST(Enlarge, NewerLayoutFallsBackToTheFileNameBox)
{
    std::vector<DialogChild> children = {{1, "ToolbarWindow32", {300, 4, 400, 30}},
                                         {1148, "ComboBox", {84, 208, 330, 230}},
                                         {1, "Button", {340, 208, 420, 232}}};
    auto m = ById(children, NewerLayoutChanges(children, {}, 500, 300, 10, 5).children);
    EXPECT_EQ(m.at("1148 ComboBox").first, (Rect{84, 213, 340, 235}));
}

// The older layout: file list and file-name field on the left, folder list
// on the right, type and drive boxes below.
std::vector<DialogChild> OlderDialog()
{
    return {
        {1090, "Static", {6, 6, 100, 20}},
        {1152, "Edit", {6, 22, 150, 44}},
        {1120, "ListBox", {6, 48, 150, 200}},
        {65535, "Static", {170, 6, 260, 20}},
        {1088, "Static", {170, 22, 300, 36}},
        {1121, "ListBox", {170, 40, 300, 200}},
        {1089, "Static", {6, 206, 100, 220}},
        {1136, "ComboBox", {6, 222, 150, 244}},
        {1091, "Static", {170, 206, 260, 220}},
        {1137, "ComboBox", {170, 222, 300, 244}},
        {1, "Button", {320, 6, 400, 30}},
        {2, "Button", {320, 36, 400, 60}},
        {1038, "Button", {320, 240, 400, 264}},
    };
}

TEST(Enlarge, OlderLayoutSplitsTheGrowthBetweenTheColumns)
{
    const auto children = OlderDialog();
    ASSERT_EQ(LayoutOf(children), DialogLayout::Older);
    ASSERT_TRUE(OlderLayoutApplies(children));
    using W = ChildChange;
    auto m = ById(children, OlderLayoutChanges(children, 101, 30));
    // 1090 stays: left of the x limit and above the y limit.
    const Changed expected = {
        {"1121 ListBox", {{220, 40, 401, 230}, W::kMoveAndSize}}, // right column: +50 left, +101 right
        {"1152 Edit", {{6, 22, 200, 44}, W::kSize}},             // left column grows by 50
        {"65535 Static", {{220, 6, 310, 20}, W::kMove}},
        {"1088 Static", {{220, 22, 350, 36}, W::kMove}},
        {"1120 ListBox", {{6, 48, 200, 230}, W::kSize}},
        {"1089 Static", {{6, 236, 100, 250}, W::kMove}},
        {"1136 ComboBox", {{6, 252, 200, 274}, W::kMoveAndSize}},
        {"1091 Static", {{220, 236, 310, 250}, W::kMove}},
        {"1137 ComboBox", {{220, 252, 401, 274}, W::kMoveAndSize}},
        {"1 Button", {{421, 6, 501, 30}, W::kMove}}, // right of the folder list
        {"2 Button", {{421, 36, 501, 60}, W::kMove}},
        {"1038 Button", {{421, 270, 501, 294}, W::kMove}}, // right, and below the boxes' top
    };
    EXPECT_EQ(m, expected);
}

TEST(Enlarge, OlderLayoutShrinkingRoundsTheHalfTowardZero)
{
    // dx = -101: the left column loses 50 (not 51), the right column moves
    // left by 50 and its right edge by 101.
    const auto children = OlderDialog();
    using W = ChildChange;
    auto m = ById(children, OlderLayoutChanges(children, -101, 0));
    const Changed expected = {
        {"1121 ListBox", {{120, 40, 199, 200}, W::kMoveAndSize}},
        {"1152 Edit", {{6, 22, 100, 44}, W::kSize}},
        {"65535 Static", {{120, 6, 210, 20}, W::kMove}},
        {"1088 Static", {{120, 22, 250, 36}, W::kMove}},
        {"1120 ListBox", {{6, 48, 100, 200}, W::kSize}},
        {"1089 Static", {{6, 206, 100, 220}, W::kMove}},
        {"1136 ComboBox", {{6, 222, 100, 244}, W::kMoveAndSize}},
        {"1091 Static", {{120, 206, 210, 220}, W::kMove}},
        {"1137 ComboBox", {{120, 222, 199, 244}, W::kMoveAndSize}},
        {"1 Button", {{219, 6, 299, 30}, W::kMove}},
        {"2 Button", {{219, 36, 299, 60}, W::kMove}},
        {"1038 Button", {{219, 240, 299, 264}, W::kMove}},
    };
    EXPECT_EQ(m, expected);
}

TEST(Enlarge, NewerLayoutXLimitIsTheNearerOfTheLookInBoxAndTheNameField)
{
    // A child whose left edge lies at or right of the x limit moves right;
    // the limit is the smaller of the old right edges of 1137 and 1152.
    struct Case {
        const char* name;
        std::int32_t lookInRight; // 1152 ends at 330
        std::int32_t childLeft;
        bool moves;
    };
    const Case cases[] = {
        {"look-in box ends first, child between the edges", 300, 315, true},
        {"look-in box ends first, child left of both", 300, 290, false},
        {"name field ends first, child between the edges", 340, 335, true},
        {"name field ends first, child left of both", 340, 320, false},
        {"child exactly at the limit", 300, 300, true},
    };
    for (const Case& c : cases) {
        auto children = NewerDialog();
        children[1].rect.right = c.lookInRight; // 1137
        children.push_back({1300, "Button", {c.childLeft, 100, c.childLeft + 10, 120}});
        auto m = ById(children, NewerLayoutChanges(children, {}, 600, 300, 50, 0).children);
        if (c.moves)
            EXPECT_EQ(m.count("1300 Button") ? m.at("1300 Button").first : Rect{},
                      (Rect{c.childLeft + 50, 100, c.childLeft + 60, 120}))
                << c.name;
        else
            EXPECT_FALSE(m.count("1300 Button")) << c.name;
    }
}

TEST(Enlarge, OlderLayoutYLimitFollowsTheLowerBoxes)
{
    // With the drive box lower than the type box, the y limit drops to the
    // drive box's top: a control between the two tops stays where it is.
    auto children = OlderDialog();
    children[9].rect = {170, 260, 300, 282}; // 1137 below 1136
    children.push_back({1200, "Button", {20, 250, 100, 270}});
    children.push_back({1201, "Button", {20, 260, 100, 280}});
    auto m = ById(children, OlderLayoutChanges(children, 0, 10));
    EXPECT_FALSE(m.count("1200 Button")) << "top 250 lies above the y limit 258";
    EXPECT_EQ(m.at("1201 Button").first.top, 270);
}

TEST(Enlarge, OlderLayoutNeedsBothListsAndTheNameFieldLeftOfTheFolders)
{
    struct Case {
        const char* name;
        int drop;       // id removed, 0 none
        bool overlap;   // name field reaching into the folder list
        bool applies;
    };
    const Case cases[] = {
        {"complete", 0, false, true},
        {"no file list", 1120, false, false},
        {"no folder list", 1121, false, false},
        {"no file-name field", 1152, false, false},
        {"folder list not right of the field", 0, true, false},
    };
    for (const Case& c : cases) {
        std::vector<DialogChild> children;
        for (DialogChild d : OlderDialog()) {
            if (d.id == c.drop)
                continue;
            if (c.overlap && d.id == 1152)
                d.rect.right = 170;
            children.push_back(d);
        }
        EXPECT_EQ(OlderLayoutApplies(children), c.applies) << c.name;
    }
}

} // namespace
} // namespace dravik
