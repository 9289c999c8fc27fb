// FastTone against the exact ToneValue, sample by sample.

#include "synth/tone/fast_tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

std::int32_t ExactSample(const GeneratorSettings& settings, std::int32_t k) {
    return SampleWord(ToneValue(settings, k));
}

// Every burst starts at k = 1, so the longest burst (a dah at tempo 30) holds every
// shorter one. Every 7th pitch of the window's range keeps the run to a few seconds.
TEST(FastToneTest, EveryBurstSampleMatchesToneValue) {
    for (const std::int32_t rate : {8000, 11025, 22050}) {
        for (std::int32_t pitch = 500; pitch <= 2500; pitch += 7) {
            GeneratorSettings settings;
            settings.Tempo = 30;
            settings.SampleRate = rate;
            settings.Pitch = pitch;
            settings.Amplitude = 32767;
            FastTone tone(settings);
            const std::int32_t longest = 3 * UnitLength(settings);
            for (std::int32_t k = 1; k <= longest; ++k) {
                ASSERT_EQ(tone.Sample(k), ExactSample(settings, k))
                    << "pitch " << pitch << ", rate " << rate << ", k " << k;
            }
        }
    }
}

// Values within a millionth of a half, on either side: the fast path must leave each of
// them to ToneValue, whose rounding decides the integer.
TEST(FastToneTest, ValuesNearAHalfAreLeftToToneValue) {
    struct Case {
        std::int32_t pitch;
        std::int32_t rate;
        std::int32_t amplitude;
        std::int32_t k;
        std::int32_t sample;
    };
    const Case cases[] = {
        {589, 8000, 5420, 3, 5329},    // 5329.49999995108
        {592, 8000, 30287, 3, 29819},  // 29819.49999988604
        {644, 8000, 12975, 3, 12957},  // 12956.50000002564
        {600, 8000, 19778, 3, 19535},  // 19534.50000029063
        {541, 8000, 13926, 2, 10460},  // 10460.49999973625
        {671, 8000, 14943, 1, 7515},   // 7515.49999987130
    };
    for (const Case& c : cases) {
        GeneratorSettings settings;
        settings.Pitch = c.pitch;
        settings.SampleRate = c.rate;
        settings.Amplitude = c.amplitude;
        FastTone tone(settings);
        EXPECT_EQ(tone.Sample(c.k), c.sample) << "pitch " << c.pitch << ", k " << c.k;
        EXPECT_EQ(ExactSample(settings, c.k), c.sample);
        EXPECT_EQ(tone.fallback_count(), 1);
    }
}

// Settings the window never gives: negative values, huge amplitudes and arguments go to
// ToneValue or stay within the fast path's bounds, and give its integers either way.
TEST(FastToneTest, SettingsOutsideTheWindowsRangesMatchToneValue) {
    struct Case {
        std::int32_t pitch;
        std::int32_t rate;
        std::int32_t amplitude;
        std::int32_t first_k;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {800, 8000, 32768, 1},  // the largest amplitude of the fast path
        {800, 8000, 32769, 1},  // just beyond it
        {800, 8000, kMax, 1},          {800, 8000, kMin, 1}, {-800, 8000, -26214, 1},
        {800, -8000, 26214, 1},        {0, 8000, 26214, 1},  {1, 1, 32767, 1},
        {2500, 22050, 32767, 2204000},  // the end of the longest tone
        {2500, 8000, 32767, 1067000},   // across the fast path's largest argument
        {kMax, 1, 32767, kMax - 2000}, {kMin, 3, 32767, 1},
    };
    for (const Case& c : cases) {
        GeneratorSettings settings;
        settings.Pitch = c.pitch;
        settings.SampleRate = c.rate;
        settings.Amplitude = c.amplitude;
        FastTone tone(settings);
        for (std::int32_t i = 0; i <= 2000; ++i) {
            const std::int32_t k = c.first_k + i;
            ASSERT_EQ(tone.Sample(k), ExactSample(settings, k))
                << "pitch " << c.pitch << ", rate " << c.rate << ", amplitude " << c.amplitude
                << ", k " << k;
        }
    }
}

// The settings are read at every sample, and a rate of 0 fails where ToneValue fails.
TEST(FastToneTest, FollowsSettingsChangedBetweenSamples) {
    GeneratorSettings settings;
    FastTone tone(settings);
    EXPECT_EQ(tone.Sample(1), 15408);
    EXPECT_EQ(tone.Sample(2), 24931);
    settings.Pitch = 700;
    settings.SampleRate = 11025;
    settings.Amplitude = 32767;
    EXPECT_EQ(tone.Sample(1), 12728);
    EXPECT_EQ(tone.Sample(3), 30502);
    settings.Pitch = 500;
    settings.SampleRate = 8000;
    settings.Amplitude = 26214;
    EXPECT_EQ(tone.Sample(2), 18536);
    settings.SampleRate = 0;
    EXPECT_THROW(tone.Sample(3), DivisionByZeroError);
    EXPECT_THROW(tone.Sample(3), DivisionByZeroError);
    settings.SampleRate = 8000;
    EXPECT_EQ(tone.Sample(3), 24219);
}

}  // namespace
}  // namespace tolvek
