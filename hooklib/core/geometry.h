// Rectangles as Windows gives them: left and top inside, right and bottom
// one past the last pixel.
#pragma once

#include <cstdint>

namespace dravik {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;

    constexpr std::int32_t Width() const noexcept { return right - left; }
    constexpr std::int32_t Height() const noexcept { return bottom - top; }
    constexpr bool Contains(std::int32_t x, std::int32_t y) const noexcept
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr Rect Moved(std::int32_t dx, std::int32_t dy) const noexcept
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace dravik
