// Samples whose sine is exactly +-1/2, decided without ToneValue's sine, against ToneValue.

#include "synth/tone/half_sine_samples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "synth/settings/generator_settings.h"
#include "synth/tone/extended_precision.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

struct HalfCase {
    std::int32_t pitch;
    std::int32_t rate;
    std::int32_t amplitude;
};

GeneratorSettings SettingsOf(const HalfCase& c) {
    GeneratorSettings settings;
    settings.Pitch = c.pitch;
    settings.SampleRate = c.rate;
    settings.Amplitude = c.amplitude;
    return settings;
}

HalfSineSamples HalfSinesOf(const HalfCase& c) {
    const long double b = static_cast<long double>(c.pitch) * kTwoPi / c.rate;
    return HalfSineSamples(c.pitch, c.rate, c.amplitude, b);
}

// Odd amplitudes, the loudest, a negative one and the smallest, at periods that are
// multiples of 12; the first second and the last of a 100-second tone.
TEST(HalfSineTest, DecisionsAreToneValuesIntegers) {
    const HalfCase cases[] = {
        {2500, 192000, 32767}, {1000, 48000, 32767},  {2500, 96000, -10813},
        {2500, 192000, 1},     {1733, 192000, 32767},
    };
    for (const HalfCase& c : cases) {
        const GeneratorSettings settings = SettingsOf(c);
        const HalfSineSamples half_sines = HalfSinesOf(c);
        std::int64_t decided_at_the_end = 0;
        std::int64_t halves_at_the_end = 0;
        std::set<std::int32_t> plus_half;
        std::set<std::int32_t> minus_half;
        const std::int32_t count = 100 * c.rate;
        for (const std::int32_t first : {1, count - c.rate + 1}) {
            for (std::int32_t k = first; k < first + c.rate; ++k) {
                // The phase in twelfths of a turn, if whole: sin is +-1/2 at 1, 5, 7 and 11.
                const std::int64_t twelve_times_rest = 12 * (std::int64_t{c.pitch} * k % c.rate);
                const std::int64_t twelfth = twelve_times_rest / c.rate;
                const bool half =
                    twelve_times_rest % c.rate == 0 && twelfth % 2 == 1 && twelfth % 3 != 0;
                const std::optional<std::int32_t> sample = half_sines.Decide(k);
                if (!half) {
                    ASSERT_FALSE(sample.has_value()) << "pitch " << c.pitch << ", k " << k;
                    continue;
                }
                if (first > 1) {
                    ++halves_at_the_end;
                }
                if (!sample) {
                    continue;
                }
                ASSERT_EQ(*sample, SampleWord(ToneValue(settings, k)))
                    << "pitch " << c.pitch << ", rate " << c.rate << ", amplitude " << c.amplitude
                    << ", k " << k;
                (twelfth < 6 ? plus_half : minus_half).insert(*sample);
                if (first > 1) {
                    ++decided_at_the_end;
                }
            }
        }
        // Far from k = 1 the phase's error dwarfs the sine's, and nearly every one is decided.
        EXPECT_GT(decided_at_the_end, halves_at_the_end * 99 / 100) << "pitch " << c.pitch;
        // Both integers beside each half (+-1/2 of the amplitude) come out: the decision is
        // no constant.
        EXPECT_EQ(plus_half.size(), 2u) << "pitch " << c.pitch;
        EXPECT_EQ(minus_half.size(), 2u) << "pitch " << c.pitch;
    }
}

// The same samples decided a period apart in one run, as the copied periods take them: each
// run goes on until a sample it cannot decide, and every one it decides is ToneValue's.
TEST(HalfSineTest, RunsAPeriodApartAreToneValuesIntegers) {
    const HalfCase cases[] = {
        {2500, 192000, 32767}, {2000, 48000, 32767}, {2500, 96000, -10813}, {2500, 192000, 1}};
    for (const HalfCase& c : cases) {
        const GeneratorSettings settings = SettingsOf(c);
        const HalfSineSamples half_sines = HalfSinesOf(c);
        const std::int32_t period = c.rate / std::gcd(c.pitch, c.rate);
        std::int64_t decided_at_the_end = 0;
        const std::int32_t end_start = 100 * c.rate - 200 * period;
        for (const std::int32_t start : {1, end_start}) {
            for (std::int32_t k = start; k < start + period; ++k) {
                const int twelfth = half_sines.TwelfthOf(k);
                if (twelfth == 0) {
                    continue;
                }
                std::vector<std::int16_t> out(200, 0);
                const std::int64_t done =
                    half_sines.DecideEvery(k, period, 200, twelfth, out.data(), 1);
                for (std::int64_t n = 0; n < done; ++n) {
                    const auto at = static_cast<std::int32_t>(k + n * period);
                    ASSERT_EQ(out[static_cast<std::size_t>(n)],
                              static_cast<std::int16_t>(SampleWord(ToneValue(settings, at))))
                        << "pitch " << c.pitch << ", rate " << c.rate << ", k " << at;
                }
                if (start == end_start) {
                    decided_at_the_end += done;
                }
            }
        }
        // At the end of the tone nearly every run of the four goes through.
        EXPECT_GT(decided_at_the_end, 4 * 200 * 9 / 10) << "pitch " << c.pitch;
    }
}

}  // namespace
}  // namespace tolvek
