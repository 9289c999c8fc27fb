// The fading measured on a steady level: its depth, its cycle and its smoothness.
#include "synth/band/signal_fading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvek {
namespace {

constexpr std::int32_t kRate = 8000;

TEST(SignalFadingTest, FadesToItsDepthOnceACycleWithoutAStep) {
    struct Case {
        long double depth_db;
        long double period_s;
    };
    for (const Case c : {Case{20, 8}, Case{40, 3}, Case{3, 20}}) {
        const double seconds = 50 * static_cast<double>(c.period_s);
        std::vector<double> level(static_cast<std::size_t>(seconds * kRate), 1.0);
        SignalFading fading(c.depth_db, c.period_s, kRate, 7);
        fading.Apply(level);
        std::vector<double> db(level.size());
        std::transform(level.begin(), level.end(), db.begin(),
                       [](double v) { return 20 * std::log10(v); });
        const auto [low, high] = std::minmax_element(db.begin(), db.end());
        EXPECT_NEAR(*low, -static_cast<double>(c.depth_db), 0.1) << c.depth_db;
        EXPECT_NEAR(*high, 0.0, 0.1) << c.depth_db;
        // Fades counted where the level passes half the depth going down: 50 cycles or so.
        const double half = -static_cast<double>(c.depth_db) / 2;
        int fades = 0;
        double steepest = 0;
        for (std::size_t i = 1; i < db.size(); ++i) {
            fades += db[i - 1] >= half && db[i] < half ? 1 : 0;
            steepest = std::max(steepest, std::fabs(db[i] - db[i - 1]));
        }
        EXPECT_GE(fades, 40) << c.depth_db;
        EXPECT_LE(fades, 60) << c.depth_db;
        // No step: from one sample to the next the level moves by less than a hundredth of a dB.
        EXPECT_LT(steepest, 0.01) << c.depth_db;
    }
}

TEST(SignalFadingTest, TheSeedSetsThePhase) {
    const auto faded = [](std::uint64_t seed) {
        std::vector<double> level(kRate * 10, 1.0);
        SignalFading(20, 8, kRate, seed).Apply(level);
        return level;
    };
    EXPECT_EQ(faded(3), faded(3));
    EXPECT_NE(faded(3), faded(4));
}

}  // namespace
}  // namespace tolvek
