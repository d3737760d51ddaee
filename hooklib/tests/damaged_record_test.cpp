// A damaged or hostile record must never make a reader leave the field it
// reads. The record is one contiguous struct, so the fields next to each
// region act as guards: any stray write or read past a region would show up
// in (or come from) them.
#include "record.h"
#include "test_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace dravik {
namespace {

using test::ZeroRecord;

// The clamps checked here keep capacity within 0 to 32 and the count within 0 to that capacity.
// For example, count 40 with capacity 8 gives 8/8, 40 with 1000 gives 32/32, and count 3 with
// capacity -2 gives 0/0.
TEST(DamagedRecord, RecentCountAndCapacityAreClampedToTheList)
{
    struct Case {
        std::int16_t count, capacity;
        int expectedCapacity, expectedCount;
    };
    const Case cases[] = {
        {-5, 8, 8, 0},   {40, 8, 8, 8},   {40, 1000, 32, 32},
        {3, -2, 0, 0},   {32767, 32767, 32, 32}, {-32768, -32768, 0, 0},
    };
    for (const Case& c : cases) {
        auto rec = ZeroRecord();
        rec->recentCount = c.count;
        rec->recentCapacity = c.capacity;
        EXPECT_EQ(RecentCapacity(*rec), c.expectedCapacity) << c.count << "/" << c.capacity;
        EXPECT_EQ(RecentCount(*rec), c.expectedCount) << c.count << "/" << c.capacity;
        // An index equal to the clamped count is one past the last entry, so it must find nothing,
        // just like -1.
        EXPECT_EQ(RecentFolder(*rec, c.expectedCount), std::nullopt);
        EXPECT_EQ(RecentFolder(*rec, -1), std::nullopt);
    }
}

TEST(DamagedRecord, AddingToAnOverfullListStaysInsideIt)
{
    auto rec = ZeroRecord();
    std::memset(rec->recent, 'A', sizeof rec->recent); // no terminating zeros at all
    rec->recentCount = 5000;
    rec->recentCapacity = 5000;
    rec->stringsOffset = 0xC0FFEE; // the field right behind the list

    // The count of 5000 is clamped to 32 before the add. The new path lands in slot 0 with a
    // trailing backslash added, and the untouched stringsOffset guard shows nothing was written
    // past the list.
    EXPECT_TRUE(AddRecentFolder(*rec, "C:\\neu"));
    EXPECT_EQ(rec->stringsOffset, 0xC0FFEEu);
    EXPECT_EQ(rec->recentCount, 32);
    EXPECT_EQ(RecentFolder(*rec, 0), "C:\\neu\\");
    // Filling the list with 'A' and reading back exactly 260 characters shows the read stops at
    // the slot's own width.
    EXPECT_EQ(RecentFolder(*rec, 1), std::string(260, 'A')) << "unterminated slot read to its end only";
}

TEST(DamagedRecord, LabelsWithoutTerminatorYieldTheirWidth)
{
    auto rec = ZeroRecord();
    std::memset(rec->newFolderLabel, 'N', sizeof rec->newFolderLabel);
    std::memset(rec->knownFolderLabel, 'K', sizeof rec->knownFolderLabel);
    // With no zero in the label, FieldText returns the whole 16-byte width. The neighbouring 'K'
    // label acts as the guard that must not leak in.
    EXPECT_EQ(FieldText(rec->newFolderLabel, layout::kLabelBytes), std::string(16, 'N'));
}

TEST(DamagedRecord, FolderItemPathsMustEndInsideTheMenuArea)
{
    auto rec = ZeroRecord();
    const std::size_t area = layout::kMenuAreaBytes;
    struct Case {
        std::uint32_t stringsOffset;
        std::uint32_t id;
        bool found;
    };
    std::memset(rec->menuArea + area - 50, 'x', 50); // unterminated text at the very end
    // A path starts at stringsOffset + id. Offset area - 61 plus id 10 is area - 51, the last zero
    // byte, so an empty path is found. Id 11 starts inside the 'x' run, which has no terminator
    // before the area ends.
    const Case cases[] = {
        {0, 10, true},                                  // empty text at the start
        {static_cast<std::uint32_t>(area - 61), 10, true},   // the last zero before the x run
        {static_cast<std::uint32_t>(area - 61), 11, false},  // runs into the unterminated end
        {static_cast<std::uint32_t>(area), 10, false},
        {0xFFFFFFF0u, 20, false},                       // sum overflows 32 bits
        {0, 0x20000, false},                            // above the folder id range
        {0, 0xFFFFFFFFu, false},
    };
    // One record is reused for every row; only stringsOffset changes, and the 'x' run stays in
    // place.
    for (const Case& c : cases) {
        rec->stringsOffset = c.stringsOffset;
        EXPECT_EQ(FolderItemPath(*rec, c.id).has_value(), c.found) << c.stringsOffset << "+" << c.id;
    }
}

// A host may rewrite the menu area while a process reads a path from it. The
// text handed out is one copy of what was found, so it never reaches past
// the area, however the terminating zero comes and goes meanwhile.
TEST(DamagedRecord, FolderItemPathIsNeverLongerThanTheAreaWhileTheHostWrites)
{
    auto rec = ZeroRecord();
    const std::size_t area = layout::kMenuAreaBytes;
    const std::size_t start = 100; // strings offset 90, id 10
    rec->stringsOffset = 90;
    // The 'p' run ends one byte short of the area, so while that last byte is zero the path is
    // exactly area - start - 1 long.
    std::memset(rec->menuArea + start, 'p', area - start - 1);
    std::memset(rec->entries, 'e', sizeof rec->entries); // what lies behind the area
    volatile char* last = reinterpret_cast<volatile char*>(rec->menuArea + area - 1);
    std::atomic<bool> stop{false};
    // The host toggles the area's last byte between zero and 'q'. Whenever it is 'q', no
    // terminator lies inside the area, and a reader that kept going would pick up the 'q' or the
    // 'e' bytes behind it.
    std::thread host([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            *last = 0;
            *last = 'q';
        }
    });
    std::size_t longest = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The loop is bounded by both an iteration count and a two-second deadline, so a slow machine
    // still finishes.
    for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < until; ++i) {
        if (const auto path = FolderItemPath(*rec, 10))
            longest = std::max(longest, path->size());
    }
    // The host must be stopped before joining, or join would wait on an endless loop.
    stop = true;
    host.join();
    // Any read that included the 'q' or bytes past the area would be longer than the 'p' run
    // alone.
    EXPECT_LE(longest, area - start - 1);
}

std::vector<std::uint8_t> Template(std::initializer_list<std::uint8_t> bytes)
{
    return std::vector<std::uint8_t>(bytes);
}

TEST(DamagedRecord, MalformedMenuTemplatesAreRejected)
{
    // header: version 1, offset 4, help id; then items.
    const auto header = Template({1, 0, 4, 0, 0, 0, 0, 0});
    // Each item has eight zero bytes, a 32-bit 5, the 16-bit flags, then the text, padded to a
    // multiple of four. Flag 0x80 marks the last item, as the unterminated-list case shows.
    auto item = [](std::uint16_t flags, std::initializer_list<std::uint8_t> text) {
        std::vector<std::uint8_t> v = {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0,
                                       static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(flags >> 8)};
        v.insert(v.end(), text);
        while (v.size() % 4)
            v.push_back(0);
        return v;
    };
    auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const auto last = item(0x80, {'A', 0, 0, 0});
    EXPECT_TRUE(IsWellFormedMenuTemplate(join({header, last})));

    auto unterminatedText = join({header, item(0x80, {'A', 0, 'B', 0})});
    unterminatedText.resize(unterminatedText.size() - 2); // drop the padding that would end the text
    EXPECT_FALSE(IsWellFormedMenuTemplate(unterminatedText));
    // Flags 0 never mark a last item, so the list runs off the end of the data.
    EXPECT_FALSE(IsWellFormedMenuTemplate(join({header, item(0, {0, 0})}))) << "list without last item";
    auto badVersion = join({header, last});
    badVersion[0] = 0;
    EXPECT_FALSE(IsWellFormedMenuTemplate(badVersion));
    auto farOffset = join({header, last});
    // Setting bytes 2–3 to 0xFFFF points the item offset far past the end of the data.
    farOffset[2] = 0xFF;
    farOffset[3] = 0xFF;
    EXPECT_FALSE(IsWellFormedMenuTemplate(farOffset));
    // A header on its own has no items, and neither it nor an empty buffer is accepted.
    EXPECT_FALSE(IsWellFormedMenuTemplate(header));
    EXPECT_FALSE(IsWellFormedMenuTemplate({}));

    // Popups nested deeper than any real menu: refused without deep recursion.
    std::vector<std::uint8_t> nested = header;
    // Five thousand popups with empty text are chained one inside the next. The check must refuse
    // them without recursing once per level.
    for (int i = 0; i < 5000; ++i) {
        auto popup = item(0x01, {0, 0});
        popup.insert(popup.end(), {0, 0, 0, 0});
        nested.insert(nested.end(), popup.begin(), popup.end());
    }
    EXPECT_FALSE(IsWellFormedMenuTemplate(nested));

    auto rec = ZeroRecord();
    // A strings offset one past the menu area leaves nothing to copy, so the result is empty.
    rec->stringsOffset = layout::kMenuAreaBytes + 1;
    EXPECT_TRUE(CopyMenuTemplate(*rec).empty());
}

// ---- icon blocks ----------------------------------------------------------------

struct IconDir {
    std::uint8_t width, height;
    std::uint32_t bytes;
};

// An icon block with plausible 16-colour images of the given sizes.
std::array<std::uint8_t, layout::kIconBlockBytes> IconBlock(std::initializer_list<IconDir> dir)
{
    // The builder writes the header, then one 14-byte directory entry per image starting at byte
    // 6, with images packed back to back after the directory. No offsets are stored, so a reader
    // must sum the sizes.
    std::array<std::uint8_t, layout::kIconBlockBytes> b{};
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    put16(2, 1);
    put16(4, static_cast<std::uint16_t>(dir.size()));
    std::size_t entry = 6;
    std::size_t image = 6 + 14 * dir.size();
    for (const IconDir& d : dir) {
        b[entry] = d.width;
        b[entry + 1] = d.height;
        b[entry + 2] = 16;
        put16(entry + 4, 1);
        put16(entry + 6, 4);
        put32(entry + 8, d.bytes);
        // Oversized images push later headers off the block. This guard skips writing them instead
        // of overrunning b.
        if (image + 40 <= b.size()) {
            put32(image, 40);
            put32(image + 4, d.width);
            // Icon bitmap headers give twice the height because the colour bitmap and the mask are
            // stacked together.
            put32(image + 8, 2u * d.height);
            put16(image + 12, 1);
            put16(image + 14, 4);
        }
        entry += 14;
        image += d.bytes;
    }
    return b;
}

std::uint32_t ImageBytes(int w, int h)
{
    // The size is a 40-byte header, a 64-byte 16-colour palette, 4-bit rows padded to 4 bytes, and
    // 1-bit mask rows padded to 4 bytes. For 16x16 that is 40 + 64 + 8*16 + 4*16 = 296.
    return 40 + 64 + static_cast<std::uint32_t>(((w * 4 + 31) / 32) * 4 * h + ((w + 31) / 32) * 4 * h);
}

TEST(IconBlock, ClosestHeightWinsFirstOfEqualsExactStops)
{
    const auto block = IconBlock({{32, 32, ImageBytes(32, 32)},
                                  {16, 16, ImageBytes(16, 16)},
                                  {12, 12, ImageBytes(12, 12)},
                                  {18, 18, ImageBytes(18, 18)}});
    struct Case {
        int size;
        int height;
    };
    // Size 14 is 2 away from both 16 and 12, and 16 wins because it comes first; 17 picks 16 over
    // 18 the same way. Size 40 takes the tallest image, 32, and size 1 takes the shortest, 12.
    for (const Case c : {Case{16, 16}, Case{14, 16}, Case{13, 12}, Case{17, 16}, Case{40, 32}, Case{1, 12}}) {
        const IconChoice choice = ChooseIcon(block, c.size);
        ASSERT_TRUE(choice.image) << c.size;
        EXPECT_EQ(choice.image->height, c.height) << c.size;
    }
    const IconChoice twelve = ChooseIcon(block, 12);
    // The 12-pixel image is third, so its offset is the 6-byte header, four 14-byte entries, and
    // the sizes of the 32 and 16 images.
    EXPECT_EQ(twelve.image->offset, 6 + 14 * 4 + ImageBytes(32, 32) + ImageBytes(16, 16));
}

TEST(IconBlock, CountZeroSelectsTheBuiltInIcon)
{
    // An all-zero block has an image count of zero, which selects the built-in icon rather than
    // failure.
    std::array<std::uint8_t, layout::kIconBlockBytes> block{};
    const IconChoice choice = ChooseIcon(block, 16);
    EXPECT_TRUE(choice.builtIn);
    EXPECT_FALSE(choice.image);
}

TEST(IconBlock, DamagedBlocksGiveNoIcon)
{
    struct Case {
        const char* name;
        std::array<std::uint8_t, layout::kIconBlockBytes> block;
    };
    auto hugeCount = IconBlock({{16, 16, ImageBytes(16, 16)}});
    // A count of 65535 needs a directory far longer than the block.
    hugeCount[4] = 0xFF;
    hugeCount[5] = 0xFF;
    // The directory claims 120 bytes, but a 16x16 image with its palette and bitmaps needs 296.
    auto lyingHeader = IconBlock({{16, 16, 120}}); // header claims more than 120 bytes
    auto hugeWidth = IconBlock({{16, 16, ImageBytes(16, 16)}});
    // The single image header starts at byte 20, right after its 14-byte entry, so bytes 24–25 are
    // the low half of its width.
    hugeWidth[6 + 14 + 4] = 0xFF;
    hugeWidth[6 + 14 + 5] = 0xFF; // width 65535
    const Case cases[] = {
        {"directory beyond block", hugeCount},
        {"image beyond block", IconBlock({{16, 16, 4000}})},
        {"sizes wrap around", IconBlock({{16, 16, 0xFFFFFFF0u}, {16, 16, ImageBytes(16, 16)}})},
        {"bitmaps longer than image", lyingHeader},
        {"absurd width", hugeWidth},
    };
    for (const Case& c : cases) {
        const IconChoice choice = ChooseIcon(c.block, 16);
        // Damage must give neither an image nor the built-in icon, so it is told apart from an
        // empty block.
        EXPECT_FALSE(choice.builtIn) << c.name;
        EXPECT_FALSE(choice.image) << c.name;
    }
}

TEST(IconBlock, ButtonIconIsACopyAndOtherButtonsAreNone)
{
    auto rec = ZeroRecord();
    const auto block = IconBlock({{16, 16, ImageBytes(16, 16)}});
    std::memcpy(rec->buttonIcons[1], block.data(), block.size());
    const ButtonIcon icon = ChooseButtonIcon(*rec, 1, 16);
    // The copied image carries exactly the one image's 296 bytes.
    EXPECT_EQ(icon.image.size(), ImageBytes(16, 16));
    // Slots 0 and 2 are both all zeros, yet only slot 0 falls back to the built-in icon, so the
    // result depends on the button index as well as the block.
    EXPECT_TRUE(ChooseButtonIcon(*rec, 0, 16).builtIn);
    EXPECT_FALSE(ChooseButtonIcon(*rec, 2, 16).builtIn);
    EXPECT_TRUE(ChooseButtonIcon(*rec, 2, 16).image.empty());
}

} // namespace
} // namespace dravik
