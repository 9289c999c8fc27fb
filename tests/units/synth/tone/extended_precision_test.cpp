// The library's rounding to the nearest integer, done by adding and subtracting a shift.
#include "synth/tone/extended_precision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tolvek {
namespace {

TEST(NearestIntegerTest, RoundsAsTheLibraryDoesTiesToEven) {
    for (const long double x : {0.5L, 1.5L, 2.5L, -0.5L, -2.5L, 2.4999999999999999999L, 7.0L,
                                1e18L + 0.5L, 4611686018427387903.0L, 0x1p-70L}) {
        EXPECT_EQ(NearestInteger(x), std::nearbyintl(x)) << static_cast<double>(x);
    }
    std::mt19937_64 bits(7);
    for (int i = 0; i < 100000; ++i) {
        // Lengths in samples as the hand makes them: a fraction of 64 bits above a few millions.
        const long double x = std::ldexp(static_cast<long double>(bits()), -40);
        ASSERT_EQ(NearestInteger(x), std::nearbyintl(x)) << static_cast<double>(x);
    }
}

}  // namespace
}  // namespace tolvek
