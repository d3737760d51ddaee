// One item of an extended menu template, written the way the host builds its
// folder menu with NBX_AddMenuItem.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dravik {

// Converts `length` bytes of 8-bit text to at most `capacity` UTF-16 units
// and returns how many were written (0 on failure). The DLL passes the system
// code page conversion; tests pass their own.
using WidenFunction = std::size_t (*)(const char* text, std::size_t length, char16_t* out,
                                      std::size_t capacity);

inline constexpr std::size_t kMaxMenuItemChars = 1023;
// Fixed part, 1023 characters and the zero, padding, help id.
inline constexpr std::size_t kMaxMenuItemBytes = 14 + (kMaxMenuItemChars + 1) * 2 + 2 + 4;

// Writes one item at `dest` and returns its size in bytes (at most
// kMaxMenuItemBytes). Padding aligns the end of the text to a 4-byte address,
// as LoadMenuIndirect reads it.
std::size_t WriteMenuItem(std::uint8_t* dest, const char* text, std::uint32_t id, bool popup,
                          bool last, WidenFunction widen);

} // namespace dravik
