#pragma once

#include <cfloat>
#include <limits>

// Every sample depends on x87 extended precision: a 64-bit significand, round to nearest.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format (64-bit significand)");
static_assert(std::numeric_limits<long double>::round_style == std::round_to_nearest);
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be evaluated in wider types");

namespace tolvek {

// The extended-precision number nearest to 2 pi.
inline constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;

// The integer nearest to x, ties to even, as std::nearbyint gives it, for |x| < 2^62: adding
// and subtracting 1.5 * 2^63 leaves it, without the library's saving and restoring of the
// floating-point environment on every call.
inline long double NearestInteger(long double x) {
    constexpr long double kShift = 0x1.8p63L;
    return (x + kShift) - kShift;
}

}  // namespace tolvek
