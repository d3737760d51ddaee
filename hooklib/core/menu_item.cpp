/*
 * Serializes one extended menu template item into the caller's buffer: a 14-byte fixed part, the
 * UTF-16 text with its zero, zero padding up to a 4-byte address and, for a popup, a 4-byte help
 * id.
 */
#include "menu_item.h"

#include <cstring>

namespace dravik {

namespace {

constexpr std::uint32_t kSeparatorType = 0x800; // MFT_SEPARATOR
constexpr std::uint16_t kPopup = 0x01;
constexpr std::uint16_t kLast = 0x80;

void Put16(std::uint8_t*& p, std::uint16_t v)
{
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

void Put32(std::uint8_t*& p, std::uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

} // namespace

std::size_t WriteMenuItem(std::uint8_t* dest, const char* text, std::uint32_t id, bool popup,
                          bool last, WidenFunction widen)
{
    // Text starting with "---" becomes a separator and carries no text, only the terminating zero.
    const bool separator = text && std::strncmp(text, "---", 3) == 0;

    char16_t wide[kMaxMenuItemChars];
    std::size_t chars = 0;
    if (text && !separator) {
        // A character takes at most two bytes in any system code page, so this
        // many bytes always hold the first 1023 characters.
        const std::size_t bytes = strnlen(text, kMaxMenuItemChars * 2);
        if (bytes > 0 && widen)
            chars = widen(text, bytes, wide, kMaxMenuItemChars);
        if (chars > kMaxMenuItemChars)
            chars = kMaxMenuItemChars;
    }

    std::uint8_t* p = dest;
    Put32(p, separator ? kSeparatorType : 0);
    Put32(p, 0); // state
    // Popups store id 0; other items keep only the low 16 bits, so id 0x10005 is written as 5.
    Put32(p, popup ? 0 : (id & 0xFFFF));
    Put16(p, static_cast<std::uint16_t>((popup ? kPopup : 0) | (last ? kLast : 0)));
    std::memcpy(p, wide, chars * 2);
    p += chars * 2;
    Put16(p, 0);
    while (reinterpret_cast<std::uintptr_t>(p) % 4 != 0)
        *p++ = 0;
    if (popup)
        Put32(p, 0); // help id
    return static_cast<std::size_t>(p - dest);
}

} // namespace dravik
