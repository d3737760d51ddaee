// Helpers shared by the core tests.
#pragma once

#include "record.h"

#include <cstring>
#include <memory>
#include <string>

namespace dravik::test {

inline std::unique_ptr<SharedRecord> ZeroRecord()
{
    return std::make_unique<SharedRecord>(); // value-initialised: all zero
}

// Latin-1 stand-in for the system code page conversion.
inline std::size_t Latin1Widen(const char* text, std::size_t length, char16_t* out, std::size_t capacity)
{
    std::size_t n = length < capacity ? length : capacity;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return n;
}

} // namespace dravik::test
