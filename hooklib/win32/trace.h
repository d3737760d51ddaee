// The library reports nothing. Trace texts go to this routine, which
// discards them; the calls stay so a debugging build can route them out.
#pragma once

namespace dravik::win {

template <class... Args>
inline void Trace(const char* /*format*/, Args... /*args*/) noexcept
{
}

} // namespace dravik::win
