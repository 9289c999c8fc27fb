#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "keyed_sound.h"
#include "spectrum.h"
#include "synth/morse/tone_burst.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

using test::KeyedSamples;

const GeneratorSettings kSettings{.Pitch = 800, .SampleRate = 22050};

// The raised cosine at the j-th sample from the edge of a ramp of r samples.
double Gain(std::int64_t j, std::int64_t r) {
    return 0.5 * (1.0 - std::cos(std::numbers::pi * (static_cast<double>(j) - 0.5) /
                                 static_cast<double>(r)));
}

TEST(RampTest, EdgesRiseAndFallAsARaisedCosineInsideTheElement) {
    const std::int64_t n = UnitLength(kSettings);  // 1323
    const std::int64_t m = 3 * n;                  // the dah of T
    const std::int64_t r = 110;                    // 5 ms of 22050 Hz, 110.25 rounded
    const auto hard = KeyedSamples("T", kSettings, {});
    const auto soft = KeyedSamples("T", kSettings, {.ramp_ms = 5});
    ASSERT_EQ(soft.size(), hard.size());
    ASSERT_EQ(std::ssize(soft), m + n + 3 * n);
    for (std::int64_t k = 1; k <= m; ++k) {
        const std::int64_t j = std::min(k, m - k + 1);
        const auto i = static_cast<std::size_t>(k - 1);
        if (j > r) {
            ASSERT_EQ(soft[i], hard[i]) << "sample " << k;
        } else {
            const double expected = ToneValue(kSettings, static_cast<std::int32_t>(k)) * Gain(j, r);
            ASSERT_NEAR(soft[i], expected, 0.5 + 1e-9) << "sample " << k;
        }
    }
    for (std::size_t i = static_cast<std::size_t>(m); i < soft.size(); ++i) {
        ASSERT_EQ(soft[i], 0) << "sample " << i + 1;
    }
}

TEST(RampTest, RampOfAShortElementTakesHalfOfIt) {
    // At 60 words per minute a dit is 20 ms, 441 samples: a 20 ms ramp rises over 220 of them
    // and falls over 220; the middle sample keeps its full value.
    EXPECT_EQ(RampSamples(kSettings, {.ramp_ms = 20}, 441), 220);
    EXPECT_EQ(RampSamples(kSettings, {.ramp_ms = 5}, 441), 110);
    EXPECT_EQ(RampSamples(kSettings, {.ramp_ms = 0}, 441), 0);
    const auto hard = KeyedSamples("E", kSettings, {.words_per_minute = 60});
    const auto soft = KeyedSamples("E", kSettings, {.words_per_minute = 60, .ramp_ms = 20});
    ASSERT_EQ(soft.size(), hard.size());
    EXPECT_EQ(soft[220], hard[220]);
    EXPECT_LT(std::abs(soft[0]), 10);
    EXPECT_LT(std::abs(soft[440]), 10);
}

// The key clicks of hard keying lie far from the tone; a 5 ms raised cosine must lower the
// energy farther than 300 Hz from 800 Hz by at least 25 dB.
TEST(RampTest, FiveMillisecondsRemoveTheKeyClicks) {
    const std::string dits(16, 'E');
    const auto hard = KeyedSamples(dits, kSettings, {});
    const auto soft = KeyedSamples(dits, kSettings, {.ramp_ms = 5});
    const double far_hard = test::EnergyAwayFrom(hard, 22050, 800, 300);
    const double far_soft = test::EnergyAwayFrom(soft, 22050, 800, 300);
    const double reduction_db = 10.0 * std::log10(far_hard / far_soft);
    EXPECT_GE(reduction_db, 25.0);
    RecordProperty("reduction_db", std::to_string(reduction_db));
    std::printf("energy beyond 300 Hz from the tone falls by %.1f dB\n", reduction_db);
}

}  // namespace
}  // namespace tolvek
