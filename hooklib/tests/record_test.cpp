/*
 * Tests the helpers that work on the shared record. These cover the 128-entry window table, the
 * busy count guard, and conversion between stored 32-bit values and pointer-sized handles. They
 * also cover the recent-folder list and the template and folder paths of the menu area. Every test
 * starts from a fresh record from ZeroRecord and sets only the fields its case needs, so no state
 * carries from one test to the next.
 */
#include "handles.h"
#include "menu_item.h"
#include "record.h"
#include "test_record.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace dravik {
namespace {

using test::ZeroRecord;

// Entry numbers are 1-based and 0 means none: with entries[0] in use the first free entry is
// number 2, marked kEntryReserved until filled. Freeing number 41 (entries[40]) leaves it the only
// free entry, so it is taken next.
TEST(WindowTable, TakesFirstFreeEntryUntilFullThenReusesFreedOne)
{
    auto rec = ZeroRecord();
    rec->entries[0].window = 0x1234; // in use by some window
    EXPECT_EQ(TakeEntry(*rec), 2);
    EXPECT_EQ(rec->entries[1].window, kEntryReserved);
    for (int n = 3; n <= 128; ++n)
        ASSERT_EQ(TakeEntry(*rec), n);
    EXPECT_EQ(TakeEntry(*rec), 0) << "all 128 in use";

    FreeEntry(rec->entries[40]);
    EXPECT_EQ(TakeEntry(*rec), 41);
}

TEST(WindowTable, AFullTableTakesBackTheEntriesOfGoneWindows)
{
    auto rec = ZeroRecord();
    // Entries 1..128 of windows 0x1000 + n; those of process 66 (killed,
    // windows gone) sit at 5 and 90, one reserved entry at 7.
    for (std::uint32_t n = 1; n <= 128; ++n)
        FillEntry(rec->entries[n - 1], n == 5 || n == 90 ? 66 : 7, 1, 0x1000 + n);
    // Number 7 is reserved by process 66 and has no window yet.
    rec->entries[6].window = kEntryReserved;
    rec->entries[6].processId = 66;
    // Counts every window of process 66 as gone, whatever the window value.
    const WindowGoneFn gone = [](std::uint32_t, std::uint32_t processId) { return processId == 66; };

    EXPECT_EQ(TakeEntry(*rec), 0) << "without asking, a full table stays full";
    // With the callback, the first gone entry is returned and every other gone entry is freed in
    // the same call, while the reserved entry of the same process is kept.
    EXPECT_EQ(TakeEntry(*rec, gone), 5);
    EXPECT_EQ(rec->entries[4].processId, 0u) << "taken back clean";
    EXPECT_EQ(rec->entries[89].window, 0u) << "every gone window's entry is freed at once";
    EXPECT_EQ(rec->entries[6].window, kEntryReserved) << "a reserved entry is being filled";
    // Number 90 has been free since the previous call; after it no gone window remains, so the
    // table is full again.
    EXPECT_EQ(TakeEntry(*rec, gone), 90);
    EXPECT_EQ(TakeEntry(*rec, gone), 0);
    EXPECT_EQ(rec->entries[0].window, 0x1001u) << "live windows keep theirs";
}

TEST(WindowTable, FillClearsOldFieldsAndFreeLeavesAllZero)
{
    auto rec = ZeroRecord();
    WindowEntry& e = rec->entries[5];
    // Filling the entry with 0xAB first makes any field that FillEntry leaves alone show up as
    // nonzero.
    std::memset(&e, 0xAB, sizeof e);
    FillEntry(e, 4242, 1, 0x10086);
    EXPECT_EQ(e.augmented, 0u);
    EXPECT_EQ(e.captionOffset, 0);
    EXPECT_EQ(e.flags, 0u);
    EXPECT_EQ(e.processId, 4242u);
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.window, 0x10086u);

    FreeEntry(e);
    const std::vector<std::uint8_t> zero(sizeof e, 0);
    EXPECT_EQ(std::memcmp(&e, zero.data(), sizeof e), 0);
}

TEST(WindowTable, FreeingAProcessTouchesOnlyItsEntries)
{
    auto rec = ZeroRecord();
    FillEntry(rec->entries[0], 7, 1, 0x100);
    FillEntry(rec->entries[1], 8, 1, 0x200);
    FillEntry(rec->entries[2], 7, 5, kEntryReserved); // reserved, no window yet
    std::vector<std::uint32_t> windows;
    // The callback sees only real windows: the reserved entry of process 7 is cleared without
    // being reported, and process 8's entry stays.
    FreeEntriesOfProcess(*rec, 7, [&](std::uint32_t w) { windows.push_back(w); });
    EXPECT_EQ(windows, std::vector<std::uint32_t>{0x100});
    EXPECT_EQ(rec->entries[0].window, 0u);
    EXPECT_EQ(rec->entries[1].window, 0x200u);
    EXPECT_EQ(rec->entries[2].window, 0u);
}

TEST(WindowTable, EntryNumbersOutsideTheTableNameNoEntry)
{
    auto rec = ZeroRecord();
    EXPECT_EQ(EntryByNumber(*rec, 1), &rec->entries[0]);
    EXPECT_EQ(EntryByNumber(*rec, 128), &rec->entries[127]);
    // Valid numbers are 1 to 128; 0, negative and too-large numbers give null instead of an index
    // outside entries.
    for (std::intptr_t bad : {std::intptr_t{0}, std::intptr_t{-1}, std::intptr_t{129}, std::intptr_t{0x10000}})
        EXPECT_EQ(EntryByNumber(*rec, bad), nullptr) << bad;
}

TEST(BusyCount, EveryWayOutOfAMenuLowersTheCount)
{
    auto rec = ZeroRecord();
    // BusyHold raises the count when built and lowers it when destroyed, so the count returns to 2
    // both at the end of the scope and when an exception unwinds it.
    rec->busyCount = 2; // menus open in other processes
    {
        BusyHold hold(*rec);
        EXPECT_EQ(rec->busyCount, 3);
    }
    EXPECT_EQ(rec->busyCount, 2);
    // Something thrown while the menu is open (a failed allocation, say)
    // must not leave the count raised for the host to wait on.
    EXPECT_THROW(
        {
            BusyHold hold(*rec);
            throw std::bad_alloc();
        },
        std::bad_alloc);
    EXPECT_EQ(rec->busyCount, 2);
}

TEST(Handles, StoredHandlesAreSignExtended)
{
    struct Case {
        std::uint32_t stored;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {0x00000000u, 0x0000000000000000u},
        {0x000100A6u, 0x00000000000100A6u},
        {0x7FFFFFFFu, 0x000000007FFFFFFFu},
        {0x80000000u, 0xFFFFFFFF80000000u},
        {0xFFFF1234u, 0xFFFFFFFFFFFF1234u},
        {0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu}, // -1, as the property of a plain window
    };
    for (const Case& c : cases) {
        // Stored values are sign-extended to pointer width, e.g. 0x80000000 becomes
        // 0xFFFFFFFF80000000; only 64-bit builds can see the upper half, but every build checks
        // that converting back gives the stored 32 bits.
        const auto h = static_cast<std::uintptr_t>(HandleFromRecord(c.stored));
        if constexpr (sizeof(std::uintptr_t) == 8) {
            EXPECT_EQ(h, c.expected) << std::hex << c.stored;
        }
        EXPECT_EQ(HandleToRecord(h), c.stored) << "round trip";
    }
}

// ---- recent-folder list -----------------------------------------------------

struct RecentCase {
    const char* name;
    std::vector<std::string> before;
    int capacity;
    std::string added; // or, with `remove`, the folder taken out
    std::vector<std::string> after;
    // Chooses RemoveRecentFolder instead of AddRecentFolder; it defaults to false so add cases can
    // leave it out.
    bool remove = false;
};

// Lets gtest print a failing parameter by its case name instead of as raw bytes.
void PrintTo(const RecentCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecentList : public testing::TestWithParam<RecentCase> {};

TEST_P(RecentList, Change)
{
    const RecentCase& c = GetParam();
    auto rec = ZeroRecord();
    // Clears the whole recent array so slots past the seeded ones hold no leftover text.
    std::memset(rec->recent, 0, sizeof rec->recent);
    for (std::size_t i = 0; i < c.before.size(); ++i)
        std::strcpy(rec->recent[i], c.before[i].c_str());
    rec->recentCount = static_cast<std::int16_t>(c.before.size());
    rec->recentCapacity = static_cast<std::int16_t>(c.capacity);

    if (c.remove)
        RemoveRecentFolder(*rec, c.added);
    else
        AddRecentFolder(*rec, c.added);

    std::vector<std::string> after;
    // Reads back through RecentCount and RecentFolder, so the check covers what callers see, not
    // just the raw array.
    for (int i = 0; i < RecentCount(*rec); ++i)
        after.push_back(*RecentFolder(*rec, i));
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentList,
    testing::Values(
        RecentCase{"SecondOfThreeMovesFirst", {"C:\\a\\", "C:\\b\\", "C:\\c\\"}, 8, "C:\\b",
                   {"C:\\b\\", "C:\\a\\", "C:\\c\\"}},
        RecentCase{"NewOnFullListDropsLast", {"C:\\a\\", "C:\\b\\", "C:\\c\\"}, 3, "D:\\x\\",
                   {"D:\\x\\", "C:\\a\\", "C:\\b\\"}},
        RecentCase{"FirstStaysFirst", {"C:\\a\\", "C:\\b\\"}, 8, "C:\\a\\", {"C:\\a\\", "C:\\b\\"}},
        RecentCase{"NewGrowsList", {"C:\\a\\"}, 8, "\\\\srv\\doc\\Plan", {"\\\\srv\\doc\\Plan\\", "C:\\a\\"}},
        RecentCase{"ComparisonIsExact", {"C:\\a\\"}, 8, "C:\\A", {"C:\\A\\", "C:\\a\\"}},
        RecentCase{"CapacityZeroKeepsListOff", {}, 0, "C:\\a", {}},
        RecentCase{"EmptyPathIgnored", {"C:\\a\\"}, 8, "", {"C:\\a\\"}},
        RecentCase{"FitsWithBackslash", {}, 8, std::string(258, 'x'), {std::string(258, 'x') + "\\"}},
        RecentCase{"TooLongWithBackslash", {}, 8, std::string(259, 'x'), {}},
        RecentCase{"RemoveMiddleMovesTheRestUp", {"C:\\a\\", "C:\\b\\", "C:\\c\\"}, 8, "C:\\b\\",
                   {"C:\\a\\", "C:\\c\\"}, true},
        RecentCase{"RemoveLastOfAFullList", {"C:\\a\\", "C:\\b\\"}, 2, "C:\\b\\", {"C:\\a\\"}, true},
        RecentCase{"RemoveComparesExactly", {"C:\\a\\"}, 8, "C:\\A\\", {"C:\\a\\"}, true},
        RecentCase{"RemoveFirst", {"C:\\a\\", "C:\\b\\"}, 8, "C:\\a\\", {"C:\\b\\"}, true}),
    [](const testing::TestParamInfo<RecentCase>& info) { return std::string(info.param.name); });

// ---- folder items and menu template -------------------------------------------

TEST(MenuArea, FolderItemPathIsFoundBehindTheTemplateByItsId)
{
    // A folder item's id is a byte offset past stringsOffset, so id 10 reads the path at menuArea
    // + 100 + 10.
    auto rec = ZeroRecord();
    rec->stringsOffset = 100;
    std::strcpy(reinterpret_cast<char*>(rec->menuArea) + 100 + 10, "C:\\Daten\\");
    std::strcpy(reinterpret_cast<char*>(rec->menuArea) + 100 + 20, "C:\\Briefe\\");
    EXPECT_EQ(FolderItemPath(*rec, 10), "C:\\Daten\\");
    EXPECT_EQ(FolderItemPath(*rec, 20), "C:\\Briefe\\");
    EXPECT_EQ(FolderItemPath(*rec, 9), std::nullopt) << "ids below 10 are commands";
}

TEST(MenuArea, TemplateBuiltFromItemsIsAccepted)
{
    auto rec = ZeroRecord();
    std::uint8_t* p = rec->menuArea;
    const std::uint8_t header[8] = {1, 0, 4, 0, 0, 0, 0, 0}; // version 1, items at +8
    std::memcpy(p, header, 8);
    p += 8;
    // The popup opens a submenu of the items up to the first one flagged last (Briefe); the items
    // after it continue the top level, which Optionen, flagged last, ends.
    p += WriteMenuItem(p, "Ordner", 0, true, false, test::Latin1Widen);
    p += WriteMenuItem(p, "Daten", 10, false, false, test::Latin1Widen);
    p += WriteMenuItem(p, "Briefe", 20, false, true, test::Latin1Widen);
    p += WriteMenuItem(p, "---", 0, false, false, test::Latin1Widen);
    p += WriteMenuItem(p, "Optionen", 1, false, true, test::Latin1Widen);
    // The template ends where the strings begin, so stringsOffset also gives its length.
    rec->stringsOffset = static_cast<std::uint32_t>(p - rec->menuArea);

    const std::vector<std::uint8_t> copy = CopyMenuTemplate(*rec);
    // A well-formed template is copied whole, exactly stringsOffset bytes.
    EXPECT_EQ(copy.size(), rec->stringsOffset);

    rec->stringsOffset -= 4; // cut into the last item
    // With the last 4 bytes cut off, the final item no longer fits, and an empty result comes back
    // rather than a partial copy.
    EXPECT_TRUE(CopyMenuTemplate(*rec).empty());
}

} // namespace
} // namespace dravik
