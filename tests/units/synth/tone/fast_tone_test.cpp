// FastTone against the exact ToneValue, sample by sample.

#include "synth/tone/fast_tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/tone.h"
#include "wave/wave_writer.h"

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
        // At the far ends of 100-second tones at high rates, and of a 1-second tone at the
        // largest rate a WAV file holds.
        {2500, 384000, 32767, 38000192, 16384},        // 16383.500000001
        {2500, 21474836, 32767, 2140400607, 13751},    // 13751.499999898
        {2500, 2147483629, 32767, 2140208909, -6365},  // -6364.500000078
    };
    for (const Case& c : cases) {
        GeneratorSettings settings;
        settings.Pitch = c.pitch;
        settings.SampleRate = c.rate;
        settings.Amplitude = c.amplitude;
        FastTone tone(settings);
        EXPECT_EQ(tone.Sample(c.k), c.sample) << "pitch " << c.pitch << ", k " << c.k;
        EXPECT_EQ(ExactSample(settings, c.k), c.sample);
        // A sine of exactly +-1/2 (the first of the high rates) is decided without ToneValue.
        EXPECT_EQ(tone.fallback_count() + tone.half_sine_count(), 1);
    }
}

// The largest rate whose 100-second tone a WAV file holds.
constexpr std::int32_t kLargestWaveRate = static_cast<std::int32_t>(kMaxSampleCount / 100);

// Samples spread over whole long tones at high rates, and each tone's last ones, sample by
// sample and in a steady block: the fast path takes them all but the few near a half.
TEST(FastToneTest, SamplesAtHugeIndicesMatchToneValue) {
    struct Case {
        std::int32_t rate;
        std::int32_t seconds;
    };
    constexpr Case kCases[] = {
        {384000, 100},
        {1000000, 100},
        {2000000, 100},
        {kLargestWaveRate, 100},
        {static_cast<std::int32_t>(kMaxSampleCount), 1},
    };
    constexpr std::int32_t kSpread = 1000;
    constexpr std::int32_t kLast = 1000;
    for (const Case& c : kCases) {
        for (const std::int32_t pitch : {500, 1733, 2500}) {
            GeneratorSettings settings;
            settings.SampleRate = c.rate;
            settings.Pitch = pitch;
            settings.Amplitude = 32767;
            const std::int32_t count = c.seconds * c.rate;
            FastTone tone(settings);
            // Only a value within the guard band of a half goes to ToneValue.
            std::int64_t near_a_half = 0;
            const auto expect_exact = [&](std::int32_t k, std::int32_t sample) {
                const double value = ToneValue(settings, k);
                if (std::fabs(std::fabs(value - std::nearbyint(value)) - 0.5) <
                    FastTone::kGuardBand) {
                    ++near_a_half;
                }
                return sample == SampleWord(value);
            };
            for (std::int32_t i = 0; i < kSpread; ++i) {
                const auto k = static_cast<std::int32_t>(1 + std::int64_t{count} * i / kSpread);
                ASSERT_TRUE(expect_exact(k, tone.Sample(k)))
                    << "pitch " << pitch << ", rate " << c.rate << ", k " << k;
            }
            std::vector<std::int16_t> block(kLast);
            const std::int32_t first = count - kLast + 1;
            tone.FillSteady(block, first);
            for (std::int32_t i = 0; i < kLast; ++i) {
                ASSERT_TRUE(expect_exact(first + i, block[static_cast<std::size_t>(i)]))
                    << "pitch " << pitch << ", rate " << c.rate << ", k " << first + i;
            }
            EXPECT_EQ(tone.fallback_count() + tone.half_sine_count(), near_a_half)
                << "pitch " << pitch << ", rate " << c.rate;
        }
    }
}

// Values a phase step of 64 bits would put more than the guard band to the wrong side of a
// half near k = 2^31, where its error reaches 1e-5: the fast path gives them itself.
TEST(FastToneTest, FarPhasesAreExactWithoutToneValue) {
    struct Case {
        std::int32_t pitch;
        std::int32_t k;
        std::int32_t sample;
    };
    const Case cases[] = {
        {1733, 2147316007, 5046},    // 5045.500003426
        {1733, 2147392000, -20561},  // -20561.499997982
        {997, 2147303395, -24405},   // -24404.500004057
        {777, 2147375148, 15060},    // 15059.500003382
    };
    for (const Case& c : cases) {
        GeneratorSettings settings;
        settings.Pitch = c.pitch;
        settings.SampleRate = kLargestWaveRate;
        settings.Amplitude = 32767;
        FastTone tone(settings);
        EXPECT_EQ(tone.Sample(c.k), c.sample) << "pitch " << c.pitch << ", k " << c.k;
        EXPECT_EQ(ExactSample(settings, c.k), c.sample);
        EXPECT_EQ(tone.fallback_count(), 0);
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

// A raised cosine's gain at sample j of a ramp of ramp samples, as the keyer's ramps take it.
long double RampGainOf(std::int32_t j, std::int32_t ramp) {
    return (1.0L - std::cos(std::acos(-1.0L) * (2 * j - 1) / (2 * ramp))) / 2.0L;
}

std::int32_t ExactRampSample(const GeneratorSettings& settings, std::int32_t k, long double gain) {
    return SampleWord(static_cast<double>(static_cast<long double>(ToneValue(settings, k)) * gain));
}

// A ramp's samples, the exact product of ToneValue and the gain rounded to a double, over
// rising and falling ramps at the start and the end of a long burst: the fast path gives the
// same integers, and products within a millionth of a half go to the exact one.
TEST(FastToneTest, RampSamplesMatchTheExactProducts) {
    constexpr std::int32_t kRamp = 240;
    for (const std::int32_t rate : {8000, 11025, 48000}) {
        for (std::int32_t pitch = 300; pitch <= 2500; pitch += 37) {
            for (const std::int32_t amplitude : {32767, 26214, 12345}) {
                GeneratorSettings settings;
                settings.SampleRate = rate;
                settings.Pitch = pitch;
                settings.Amplitude = amplitude;
                FastTone tone(settings);
                const std::int32_t m = rate / 4;
                for (std::int32_t j = 1; j <= kRamp; ++j) {
                    const long double gain = RampGainOf(j, kRamp);
                    for (const std::int32_t k : {j, m - j + 1}) {
                        ASSERT_EQ(tone.RampSample(k, gain), ExactRampSample(settings, k, gain))
                            << "pitch " << pitch << ", rate " << rate << ", k " << k;
                    }
                }
            }
        }
    }
    struct Case {
        std::int32_t pitch;
        std::int32_t k;
        std::int32_t j;
        std::int32_t sample;
    };
    // At 11025 Hz, amplitude 32767, a ramp of 240 samples.
    const Case near_a_half[] = {
        {616, 199, 199, 20639},    // 20638.500000158383
        {952, 2558, 199, -20639},  // -20638.500000158383
        {2084, 214, 214, 9569},    // 9569.499999402533
    };
    for (const Case& c : near_a_half) {
        GeneratorSettings settings;
        settings.SampleRate = 11025;
        settings.Pitch = c.pitch;
        settings.Amplitude = 32767;
        FastTone tone(settings);
        EXPECT_EQ(tone.RampSample(c.k, RampGainOf(c.j, 240)), c.sample) << c.pitch;
        EXPECT_EQ(tone.fallback_count(), 1) << c.pitch;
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
