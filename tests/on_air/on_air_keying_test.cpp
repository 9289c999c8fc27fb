// A transmitter's chirp, a hand's fist and a keyer's weight, measured in the sound: the pitch
// at each onset from its zero crossings, the spread of the elements' lengths, the marks
// against the spaces, and the text read back by an operator's rule of thumb.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "keyed_sound.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek {
namespace {

constexpr std::int32_t kRate = 48000;
constexpr std::int32_t kPitch = 600;

// The times in seconds at which the samples cross 0, between samples by a straight line.
std::vector<double> Crossings(const std::vector<std::int16_t>& samples, std::size_t first,
                              std::size_t last) {
    std::vector<double> times;
    for (std::size_t i = first; i + 1 < last; ++i) {
        const double a = samples[i];
        const double b = samples[i + 1];
        if ((a < 0 && b >= 0) || (a > 0 && b <= 0)) {
            times.push_back((static_cast<double>(i) + a / (a - b)) / kRate);
        }
    }
    return times;
}

// The pitch of each half period, from one crossing to the next, at its middle counted from
// the burst's start.
struct Period {
    double at = 0;
    double hertz = 0;
};

std::vector<Period> PeriodsOf(const std::vector<std::int16_t>& samples, std::size_t start,
                              std::size_t end) {
    const std::vector<double> crossings = Crossings(samples, start, end);
    std::vector<Period> periods;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        periods.push_back(
            {(crossings[i] + crossings[i + 1]) / 2 - static_cast<double>(start) / kRate,
             0.5 / (crossings[i + 1] - crossings[i])});
    }
    return periods;
}

TEST(ChirpTest, EachOnsetStartsOffThePitchAndSettlesWithin10MsWithoutAStep) {
    GeneratorSettings settings;
    settings.SampleRate = kRate;
    settings.Pitch = kPitch;
    for (const std::int32_t chirp : {120, -80}) {
        KeyingStyle style;
        style.chirp_hz = chirp;
        const std::vector<std::int16_t> samples = test::KeyedSamples("TT", settings, style);
        const std::vector<test::Run> runs = test::ToneRuns(samples);
        ASSERT_GE(runs.size(), 3U);
        // Both dahs, the second after its gap: every element chirps afresh.
        std::size_t start = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (!runs[r].tone) {
                start += static_cast<std::size_t>(runs[r].length);
                continue;
            }
            const std::size_t end = start + static_cast<std::size_t>(runs[r].length);
            const std::vector<Period> periods = PeriodsOf(samples, start, end);
            ASSERT_GT(periods.size(), 50U);
            // The first half period lies within the first 2 ms, most of the offset still there.
            EXPECT_LT(periods[0].at, 0.002);
            EXPECT_NEAR(periods[0].hertz, kPitch + chirp * std::exp(-periods[0].at / 0.0025),
                        0.05 * std::abs(chirp))
                << chirp;
            EXPECT_GT(std::abs(periods[0].hertz - kPitch), 0.5 * std::abs(chirp)) << chirp;
            for (const Period& period : periods) {
                if (period.at > 0.010) {
                    EXPECT_NEAR(period.hertz, kPitch, 0.02 * std::abs(chirp) + 0.5)
                        << chirp << " at " << period.at;
                }
            }
            // No step: no sample moves further than the fastest sine of the burst can.
            const double fastest = 2 * M_PI * (kPitch + std::max(chirp, 0)) / kRate;
            for (std::size_t i = start + 1; i < end; ++i) {
                EXPECT_LE(std::abs(samples[i] - samples[i - 1]), settings.Amplitude * fastest + 2)
                    << chirp << " at " << i;
            }
            start = end;
        }
    }
}

// An operator's reading that knows nothing of the keyer's units but the speed: a mark under
// 1.6 units is a dit, a silence under 2.5 units lies inside a letter and one under 7 between
// letters, a longer one between words.
std::string ReadByEar(const std::vector<test::Run>& runs, std::int64_t n) {
    std::string heard;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double units = static_cast<double>(runs[i].length) / static_cast<double>(n);
        if (runs[i].tone) {
            heard += units < 1.6 ? "." : "-";
        } else if (i > 0 && i + 1 < runs.size()) {
            heard += units < 2.5 ? "" : units < 7 ? " " : " / ";
        }
    }
    return heard;
}

// The standard deviation of the values against their mean.
double RelativeSpread(const std::vector<double>& values) {
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    double squares = 0;
    for (const double value : values) {
        squares += (value - mean) * (value - mean);
    }
    return std::sqrt(squares / (values.size() - 1)) / mean;
}

TEST(FistTest, ElementsSpreadByThePercentAndTheTextStillReads) {
    const std::string text =
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890 "
        "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS";
    GeneratorSettings settings;  // 480 samples to the unit
    constexpr std::int64_t kUnit = 480;
    // The machine's keying tells which run is a dit, a dah or a gap inside a letter.
    const std::vector<test::Run> even = test::ToneRuns(test::KeyedSamples(text, settings, {}));
    struct Case {
        std::int32_t percent;
        bool readable;  // within the reading's margins even at three standard deviations
    };
    for (const Case c : {Case{5, true}, Case{12, true}, Case{25, false}, Case{30, false}}) {
        KeyingStyle style;
        style.fist_percent = c.percent;
        style.fist_seed = 11;
        const std::vector<test::Run> runs =
            test::ToneRuns(test::KeyedSamples(text, settings, style));
        ASSERT_EQ(runs.size(), even.size()) << c.percent;
        std::vector<double> dits;
        std::vector<double> dahs;
        std::vector<double> gaps;
        // The last run, the silence at the end, is no gap between elements.
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
            ASSERT_EQ(runs[i].tone, even[i].tone) << c.percent << " at " << i;
            const double ratio =
                static_cast<double>(runs[i].length) / static_cast<double>(even[i].length);
            // A tone's last sample may be 0, so a machine's dit may read a sample short.
            const std::int64_t units = (even[i].length + kUnit / 2) / kUnit;
            if (units == 1) {
                (runs[i].tone ? dits : gaps).push_back(ratio);
            } else if (units == 3 && runs[i].tone) {
                dahs.push_back(ratio);
            }
        }
        const double spread = c.percent / 100.0;
        for (const auto& [name, ratios] :
             {std::pair{"dits", dits}, std::pair{"dahs", dahs}, std::pair{"gaps", gaps}}) {
            ASSERT_GT(ratios.size(), 60U) << name;
            EXPECT_NEAR(RelativeSpread(ratios), spread, spread / 3) << name << ' ' << c.percent;
        }
        if (c.readable) {
            EXPECT_EQ(test::ReadLetters(ReadByEar(runs, kUnit)), text) << c.percent;
        }
    }
}

TEST(WeightTest, MarksGrowAgainstTheirSpacesAndTheTimingStays) {
    GeneratorSettings settings;
    constexpr double kUnit = 480;
    const std::size_t clean = test::KeyedSamples("HHHH", settings, {}).size();
    for (const std::int32_t weight : {-30, 0, 25, 50}) {
        KeyingStyle style;
        style.weight_percent = weight;
        const std::vector<std::int16_t> samples = test::KeyedSamples("HHHH", settings, style);
        EXPECT_EQ(samples.size(), clean) << weight;
        double marks = 0;
        double spaces = 0;
        for (const test::Run& run : test::ToneRuns(samples)) {
            if (run.tone) {
                marks += run.length;
            } else if (run.length < 2 * kUnit) {
                spaces += run.length;
            }
        }
        // 16 dits and the 12 spaces inside the letters.
        EXPECT_NEAR(marks / 16, kUnit * (1 + weight / 100.0), 1) << weight;
        EXPECT_NEAR(spaces / 12, kUnit * (1 - weight / 100.0), 1) << weight;
    }
}

}  // namespace
}  // namespace tolvek
