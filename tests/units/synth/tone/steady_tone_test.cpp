// The steady path, which reads the settings once and makes samples in blocks (a sine tone
// without a pump, every tone burst), gives the integers of the sample-by-sample path.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/fast_tone.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

struct SteadyCase {
    std::int32_t pitch;
    std::int32_t rate;
    std::int32_t amplitude;
    std::int64_t first_k;
};

GeneratorSettings SettingsOf(const SteadyCase& c) {
    GeneratorSettings settings;
    settings.Pitch = c.pitch;
    settings.SampleRate = c.rate;
    settings.Amplitude = c.amplitude;
    return settings;
}

TEST(SteadyToneTest, BlocksMatchSampleBySample) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const SteadyCase cases[] = {
        {800, 8000, 26214, 1},
        {2500, 22050, 32767, 2200000},           // the end of the longest tone
        {2500, 8000, 32767, 1067000},            // across the largest fast argument
        {2500, 22050, 32767, (1 << 25) - 3000},  // across 2^25, where a 64-bit step would drift
        {2500, 1000000, 32767, 99990000},        // the end of a 1 MHz tone, periods repeated
        {1733, 2000000, 26214, 199990000},       // the end of a 2 MHz tone, none repeated
        {2500, 21474836, 32767, 2147478000},     // the end of the longest tone a WAV file holds
        {2500, 192000, 32767, 19190000},         // sines of +-1/2 at a half in every period
        {1733, 192000, 32767, 19190000},         // the same in a period made by rotation
        {589, 8000, 5420, 1},                    // a value within a millionth of a half at k = 3
        {800, 8000, 40000, 1},                   // an amplitude beyond the fast range
        {-800, -8000, -26214, 1},
        {0, 8000, 26214, 1},
        {kMax, 1, 32767, kMax - 5000},
    };
    for (const SteadyCase& c : cases) {
        const GeneratorSettings settings = SettingsOf(c);
        FastTone steady(settings);
        FastTone single(settings);
        // Blocks of uneven sizes, so that no block boundary falls where another did.
        std::int64_t k = c.first_k;
        for (const std::size_t size : {1u, 7u, 4096u, 333u}) {
            std::vector<std::int16_t> block(size);
            steady.FillSteady(block, k);
            for (const std::int16_t sample : block) {
                ASSERT_EQ(sample,
                          static_cast<std::int16_t>(single.Sample(static_cast<std::int32_t>(k))))
                    << "pitch " << c.pitch << ", rate " << c.rate << ", amplitude " << c.amplitude
                    << ", k " << k;
                ++k;
            }
        }
    }
}

// Tones whose period is too long to repeat, in the command line's blocks at both ends of a
// 100-second tone: rotated from a table, sample for sample ToneValue's.
TEST(SteadyToneTest, RotatedBlocksMatchToneValue) {
    const SteadyCase cases[] = {
        {1733, 22050, 26215, 0},
        {1733, 192000, 32767, 0},
        {1733, 1000000, 32767, 0},
        {2500, 21474836, 32767, 0},
    };
    for (const SteadyCase& c : cases) {
        const GeneratorSettings settings = SettingsOf(c);
        FastTone tone(settings);
        std::vector<std::int16_t> block(std::size_t{1} << 15);
        const std::int64_t last_first = std::int64_t{100} * c.rate - std::ssize(block) + 1;
        for (const std::int64_t first : {std::int64_t{1}, last_first}) {
            tone.FillSteady(block, first);
            for (std::size_t i = 0; i < block.size(); ++i) {
                const auto k = static_cast<std::int32_t>(first + static_cast<std::int64_t>(i));
                ASSERT_EQ(block[i], SampleWord(ToneValue(settings, k)))
                    << "pitch " << c.pitch << ", rate " << c.rate << ", k " << k;
            }
        }
    }
}

// Values within a millionth of a half in rotated runs: the run is made again sample by sample
// and those samples go to ToneValue.
TEST(SteadyToneTest, RotatedValuesNearAHalfAreLeftToToneValue) {
    struct NearHalf {
        SteadyCase tone;
        std::int32_t k;
        std::int32_t sample;
    };
    const NearHalf cases[] = {
        {{2500, 21474836, 32767, 0}, 2140400607, 13751},    // 13751.499999898
        {{2500, 2147483629, 32767, 0}, 2140208909, -6365},  // -6364.500000078
    };
    for (const NearHalf& c : cases) {
        const GeneratorSettings settings = SettingsOf(c.tone);
        FastTone tone(settings);
        std::vector<std::int16_t> block(4096);
        const std::int64_t first = c.k - 2500;
        tone.FillSteady(block, first);
        EXPECT_EQ(block[static_cast<std::size_t>(c.k - first)], c.sample) << "rate " << c.tone.rate;
        EXPECT_GE(tone.fallback_count(), 1);
        for (std::size_t i = 0; i < block.size(); ++i) {
            const auto k = static_cast<std::int32_t>(first + static_cast<std::int64_t>(i));
            ASSERT_EQ(block[i], SampleWord(ToneValue(settings, k))) << "k " << k;
        }
    }
}

// A tone that repeats every 125 samples, with a value within a millionth of a half at
// k = 53: in every period that sample, and only such samples, go to ToneValue.
TEST(SteadyToneTest, ValuesNearAHalfAreLeftToToneValueInEveryPeriod) {
    const GeneratorSettings settings = SettingsOf({512, 8000, 11379, 1});
    std::int64_t near_a_half = 0;
    for (std::int32_t k = 1; k <= 4096; ++k) {
        const double value = ToneValue(settings, k);
        if (std::fabs(std::fabs(value - std::nearbyint(value)) - 0.5) < FastTone::kGuardBand) {
            ++near_a_half;
        }
    }
    ASSERT_GE(near_a_half, 32);
    FastTone tone(settings);
    std::vector<std::int16_t> block(4096);
    tone.FillSteady(block, 1);
    EXPECT_EQ(tone.fallback_count(), near_a_half);
    EXPECT_EQ(block[52], 7143);  // from 7142.5000001
}

TEST(SteadyToneTest, SineJobWithoutAPumpWritesThePumpedJobsBytes) {
    const test::TempDir folder;
    const SteadyCase cases[] = {
        {2500, 22050, 32767, 0}, {1733, 11025, 26214, 0}, {589, 8000, 5420, 0}};
    for (const SteadyCase& c : cases) {
        GeneratorSettings settings = SettingsOf(c);
        settings.SineSeconds = 7;
        const std::string steady = folder.File("steady.wav");
        const std::string pumped = folder.File("pumped.wav");
        RenderSineTone(steady, settings, EventPump{});
        std::int64_t calls = 0;
        RenderSineTone(pumped, settings, [&calls] { ++calls; });
        EXPECT_EQ(calls, 7 * c.rate);
        const std::string bytes = test::ReadFileBytes(steady);
        EXPECT_EQ(bytes.size(), 44u + 2u * 7 * static_cast<std::size_t>(c.rate));
        EXPECT_TRUE(bytes == test::ReadFileBytes(pumped)) << "pitch " << c.pitch;
    }
}

}  // namespace
}  // namespace tolvek
