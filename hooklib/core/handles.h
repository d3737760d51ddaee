// Handles travel through the shared record as 32-bit values so that 32-bit and
// 64-bit processes can share it. 64-bit Windows keeps user and kernel handles
// in the 32-bit range and documents sign extension as the way back
// (HandleToLong / LongToHandle), so that is the one conversion used.
#pragma once

#include <cstdint>

namespace dravik {

constexpr std::intptr_t HandleFromRecord(std::uint32_t stored) noexcept
{
    return static_cast<std::intptr_t>(static_cast<std::int32_t>(stored));
}

constexpr std::uint32_t HandleToRecord(std::uintptr_t handle) noexcept
{
    return static_cast<std::uint32_t>(handle);
}

} // namespace dravik
