/*
 * Checks WriteMenuItem byte for byte against hand-written item images, and checks that long text
 * is cut off. Each item is built in a buffer filled with 0xEE and copied out at the returned
 * length, so a write past that length is caught as well as a wrong byte.
 */
#include "menu_item.h"
#include "test_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik {
namespace {

std::vector<std::uint8_t> Item(const char* text, std::uint32_t id, bool popup, bool last)
{
    // The 16 bytes past the largest possible item leave room for the 0xEE byte that must survive
    // right after the written item.
    alignas(4) std::uint8_t buffer[kMaxMenuItemBytes + 16];
    std::memset(buffer, 0xEE, sizeof buffer);
    const std::size_t n = WriteMenuItem(buffer, text, id, popup, last, test::Latin1Widen);
    EXPECT_EQ(buffer[n], 0xEE) << "wrote past its result";
    return std::vector<std::uint8_t>(buffer, buffer + n);
}

using Bytes = std::vector<std::uint8_t>;

TEST(MenuItem, ByteForByte)
{
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t id;
        bool popup, last;
        Bytes expected;
    };
    // Expected layout: 4-byte type, 4-byte state, 4-byte id, 2-byte flags (0x80 last, 1 popup),
    // UTF-16 text with a zero, padding to a multiple of 4, then a 4-byte help id on popups only;
    // e.g. "Abc" gives 14 + 8 = 22 bytes, padded to 24.
    const Case cases[] = {
        {"text item, id cut to 16 bits", "Ab", 0x12345, false, false,
         {0, 0, 0, 0, 0, 0, 0, 0, 0x45, 0x23, 0, 0, 0, 0, 'A', 0, 'b', 0, 0, 0}},
        {"last text item, padded", "Abc", 3, false, true,
         {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0x80, 0, 'A', 0, 'b', 0, 'c', 0, 0, 0, 0, 0}},
        {"popup: id 0 and help id", "\xDC", 77, true, false,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xDC, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"last popup", "", 5, true, true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0, 0, 0}},
        {"separator drops its text", "---- Trenner", 9, false, false,
         {0, 8, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}},
        {"no text at all", nullptr, 4, false, true,
         {0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x80, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Item(c.text, c.id, c.popup, c.last), c.expected) << c.name;
    }
}

TEST(MenuItem, TextIsCutAt1023Characters)
{
    const std::string longText(3000, 'x');
    const Bytes item = Item(longText.c_str(), 10, true, false);
    // 14 fixed + 1023 chars + zero = 2062, padded to 2064, + help id.
    ASSERT_EQ(item.size(), 2068u);
    EXPECT_EQ(item[14 + 2 * 1022], 'x');
    EXPECT_EQ(item[14 + 2 * 1023], 0);
    EXPECT_EQ(item[14 + 2 * 1023 + 1], 0);
}

} // namespace
} // namespace dravik
