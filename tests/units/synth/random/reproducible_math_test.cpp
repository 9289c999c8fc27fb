// The noise's own exp and log, and the ziggurat made with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "synth/random/normal_ziggurat.h"
#include "synth/random/reproducible_math.h"

namespace tolvek {
namespace {

// How many units in the last place of the true value (in extended precision) v lies off.
double UlpsOff(double v, long double truth) {
    const double nearest = static_cast<double>(truth);
    const double ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(v) - truth) / ulp);
}

TEST(ReproducibleMathTest, ExpAndLogLieWithinThreeUnitsInTheLastPlace) {
    double worst_exp = 0;
    double worst_log = 0;
    constexpr int kPoints = 200000;
    for (int i = 0; i <= kPoints; ++i) {
        // Across the whole range, and finely where the noise takes them: exp(-x^2 / 2) for
        // x up to 4, and log of values in (0, 1].
        const double wide = -700.0 * i / kPoints;
        const double near = -8.0 * i / kPoints;
        for (const double x : {wide, near}) {
            worst_exp = std::max(
                worst_exp, UlpsOff(ReproducibleExp(x), std::exp(static_cast<long double>(x))));
        }
        const double y = std::ldexp(1.0 + static_cast<double>(i) / kPoints, -(i % 1000)) / 2;
        const double u = (i + 0.5) / (kPoints + 1);
        for (const double x : {y, u}) {
            worst_log = std::max(
                worst_log, UlpsOff(ReproducibleLog(x), std::log(static_cast<long double>(x))));
        }
    }
    EXPECT_LE(worst_exp, 3.0);
    EXPECT_LE(worst_log, 3.0);
    EXPECT_EQ(ReproducibleExp(0), 1.0);
    EXPECT_EQ(ReproducibleLog(1), 0.0);
}

// Every layer holds the same area, the base's including the tail beyond r, and the layers
// narrow upwards to 0 at the top, where the density is 1: a table off by more than its
// rounding (which grows towards the top, to 1e-12 of an area) would give some heights too
// many values.
TEST(ReproducibleMathTest, TheZigguratsLayersHoldEqualAreas) {
    const NormalZiggurat& table = TheNormalZiggurat();
    constexpr std::size_t n = NormalZiggurat::kLayers;
    constexpr long double area = NormalZiggurat::kLayerArea;
    const auto density = [](long double x) { return std::exp(-x * x / 2); };
    const long double r = NormalZiggurat::kTailStart;
    const long double tail = std::sqrt(std::acos(-1.0L) / 2) * std::erfc(r / std::sqrt(2.0L));
    EXPECT_NEAR(static_cast<double>((r * density(r) + tail) / area), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(table.x[0] * density(r) / area), 1, 1e-15);
    EXPECT_EQ(table.x[1], NormalZiggurat::kTailStart);
    EXPECT_EQ(table.x[n], 0);
    EXPECT_EQ(table.f[n], 1);
    for (std::size_t i = 1; i < n; ++i) {
        ASSERT_LT(table.x[i + 1], table.x[i]) << i;
        const long double x = table.x[i];
        EXPECT_NEAR(static_cast<double>(density(x) / table.f[i]), 1, 1e-15) << i;
        const long double layer = x * (density(table.x[i + 1]) - density(x));
        EXPECT_NEAR(static_cast<double>(layer / area), 1, 1e-12) << i;
    }
}

}  // namespace
}  // namespace tolvek
