// The chirped tone's table gives ChirpedTone's values sample for sample: through the settling,
// at its end, and for many periods after it, where the table folds; read in order and back
// and forth, as bursts of other lengths read it.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "synth/settings/generator_settings.h"
#include "synth/tone/chirped_tone.h"
#include "synth/tone/chirped_tone_table.h"

namespace tolvek {
namespace {

struct ChirpCase {
    std::int32_t pitch;
    std::int32_t sample_rate;
    std::int32_t chirp_hz;
};

void PrintTo(const ChirpCase& c, std::ostream* out) {
    *out << c.pitch << " Hz at " << c.sample_rate << ", chirp " << c.chirp_hz;
}

class ChirpedToneTableTest : public testing::TestWithParam<ChirpCase> {};

TEST_P(ChirpedToneTableTest, GivesTheTonesValuesSampleForSample) {
    const ChirpCase c = GetParam();
    GeneratorSettings settings;
    settings.Pitch = c.pitch;
    settings.SampleRate = c.sample_rate;
    // Two seconds: the settling (about a tenth of one) and at least one whole period after it.
    const std::int64_t count = 2 * std::int64_t{c.sample_rate};
    ChirpedTone tone(settings, c.chirp_hz);
    std::vector<double> truth;
    for (std::int64_t k = 1; k <= count; ++k) {
        truth.push_back(tone.Next());
    }
    ASSERT_TRUE(tone.Settled());

    ChirpedToneTable table(settings, c.chirp_hz);
    // A long burst first, then shorter and longer ones, as a hand keys them.
    for (const std::int64_t length : {count, std::int64_t{997}, count / 3, count}) {
        for (std::int64_t k = 1; k <= length; ++k) {
            ASSERT_EQ(table.Value(k), truth[static_cast<std::size_t>(k - 1)]) << k;
        }
    }
    ChirpedToneTable backwards(settings, c.chirp_hz);
    for (std::int64_t k = count; k >= 1; k -= 7) {
        ASSERT_EQ(backwards.Value(k), truth[static_cast<std::size_t>(k - 1)]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ChirpedToneTableTest,
                         testing::Values(ChirpCase{800, 8000, 50}, ChirpCase{800, 48000, -80},
                                         ChirpCase{701, 11025, 120},  // a period of a second
                                         ChirpCase{-650, 22050, 30}, ChirpCase{0, 8000, 200}));

TEST(ChirpedToneTableTest, HoldsOnlyItsOwnSettings) {
    GeneratorSettings settings;
    const ChirpedToneTable table(settings, 50);
    EXPECT_TRUE(table.Holds(settings, 50));
    EXPECT_FALSE(table.Holds(settings, 51));
    for (const auto change : {&GeneratorSettings::Pitch, &GeneratorSettings::SampleRate,
                              &GeneratorSettings::Amplitude}) {
        GeneratorSettings other = settings;
        other.*change += 1;
        EXPECT_FALSE(table.Holds(other, 50));
    }
}

}  // namespace
}  // namespace tolvek
