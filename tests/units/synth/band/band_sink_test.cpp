// The band stage on a keyed text: silence that passes a filter at rest as silence gives the
// very samples that filtering it would, and the noise follows its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "memory_sink.h"
#include "synth/band/band_sink.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"

namespace tolvek {
namespace {

// Keeps the samples, and counts the silence that came as silence.
class CountingSink final : public test::MemorySink {
public:
    void WriteSilence(std::int64_t count) override {
        silent += count;
        test::MemorySink::WriteSilence(count);
    }
    std::int64_t silent = 0;
};

// Hands silence on as blocks of zero samples, as a stage that knows no silence would.
class ZerosForSilence final : public SampleSink {
public:
    explicit ZerosForSilence(SampleSink& sink) : sink_(sink) {}
    void WriteSamples(std::span<const std::int16_t> samples) override {
        sink_.WriteSamples(samples);
    }
    void WriteSilence(std::int64_t count) override {
        const std::vector<std::int16_t> zeros(1000, 0);
        for (; count > 0; count -= 1000) {
            sink_.WriteSamples(std::span(zeros).first(
                static_cast<std::size_t>(std::min<std::int64_t>(count, 1000))));
        }
    }

private:
    SampleSink& sink_;
};

struct KeyedRun {
    std::vector<std::int16_t> samples;
    std::int64_t passed_as_silence = 0;
};

// A short text keyed at 20 words a minute with soft edges, a pause and a letter, through the
// stage.
KeyedRun Keyed(const BandConditions& conditions, bool silence_as_zeros) {
    GeneratorSettings settings;
    settings.SampleRate = 11025;
    CountingSink out;
    BandSink band(out, conditions, settings.SampleRate, settings.Pitch, settings.Amplitude);
    ZerosForSilence zeros(band);
    SampleSink& into = silence_as_zeros ? static_cast<SampleSink&>(zeros) : band;
    KeyingStyle style;
    style.words_per_minute = 20;
    style.ramp_ms = 5;
    MorseKeyer keyer(into, settings, style);
    for (const char c : std::string("CQ CQ DE DL1ABC  PSE K")) {
        keyer.KeyCharacter(static_cast<std::uint8_t>(c));
    }
    keyer.EmitPause(settings.SampleRate * 3);
    keyer.KeyCharacter('E');
    return {out.received, out.silent};
}

TEST(BandSinkTest, SilencePassedOnAsSilenceGivesTheSamplesThatFilteringItGives) {
    const BandConditions cases[] = {
        {.snr_db = std::nullopt, .bandwidth_hz = 500},
        {.snr_db = std::nullopt, .bandwidth_hz = 50},
        {.snr_db = std::nullopt, .bandwidth_hz = 3000, .center_hz = 2000},
        {.snr_db = 6.0L, .bandwidth_hz = 500, .seed = 1},
        {.snr_db = -10.0L, .seed = 2},
    };
    for (const BandConditions& conditions : cases) {
        const KeyedRun skipping = Keyed(conditions, false);
        const KeyedRun filtering = Keyed(conditions, true);
        ASSERT_EQ(skipping.samples.size(), filtering.samples.size());
        EXPECT_EQ(skipping.samples, filtering.samples) << conditions.bandwidth_hz;
        EXPECT_EQ(filtering.passed_as_silence, 0);
        if (!conditions.snr_db) {
            // The pause of 3 seconds, after the last tone's ringing has died away, and more.
            EXPECT_GT(skipping.passed_as_silence, 2 * 11025) << conditions.bandwidth_hz;
        }
    }
}

TEST(BandSinkTest, TheSameSeedTheSameSamplesAnotherSeedOthers) {
    const auto noisy = [](std::uint64_t seed) {
        return Keyed({.snr_db = 3.0L, .bandwidth_hz = 400, .seed = seed}, false).samples;
    };
    const std::vector<std::int16_t> first = noisy(42);
    EXPECT_EQ(noisy(42), first);
    for (const std::uint64_t other : {43ULL, 0ULL, ~0ULL}) {
        const std::vector<std::int16_t> samples = noisy(other);
        ASSERT_EQ(samples.size(), first.size());
        const auto same = std::inner_product(samples.begin(), samples.end(), first.begin(),
                                             std::size_t{0}, std::plus<>(), std::equal_to<>());
        // Apart from chance agreements of two noisy samples, all different.
        EXPECT_LT(same, first.size() / 20) << other;
    }
}

}  // namespace
}  // namespace tolvek
