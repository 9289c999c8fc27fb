#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "keyed_sound.h"
#include "synth/morse/keying_timing.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

using test::KeyedSamples;
using test::SilenceLengths;
using test::ToneRuns;

// A pitch whose tone has no sample of 0 at the end of an element at these rates, so that
// every silence read back is exactly what was keyed.
constexpr std::int32_t kPitch = 777;

// The silences of "PARIS ": inside P, A, R, I, S the gaps between elements, between the
// letters the letter gap, after S the word gap.
std::vector<std::int64_t> ParisSilences(std::int64_t element, std::int64_t letter,
                                        std::int64_t word) {
    const int elements[] = {4, 2, 3, 2, 3};
    std::vector<std::int64_t> silences;
    for (int i = 0; i < 5; ++i) {
        silences.insert(silences.end(), elements[i] - 1, element);
        silences.push_back(i < 4 ? letter : word);
    }
    return silences;
}

TEST(SpacingTest, StandardSpacingKeysFiftyUnitsForParis) {
    for (const std::int32_t rate : {8000, 11025, 22050}) {
        const GeneratorSettings settings{.Pitch = kPitch, .SampleRate = rate};
        const std::int64_t n = UnitLengthAt(rate, 100);
        const auto samples = KeyedSamples("PARIS ", settings,
                                          {.words_per_minute = 20, .spacing = Spacing::kStandard});
        EXPECT_EQ(SilenceLengths(ToneRuns(samples)), ParisSilences(n, 3 * n, 7 * n)) << rate;
        EXPECT_EQ(std::ssize(samples), 50 * n) << rate;
    }
}

TEST(SpacingTest, StandardSpacingBetweenWordsAndAtTheStart) {
    const GeneratorSettings settings{.Pitch = kPitch};
    const std::int64_t n = UnitLength(settings);
    const KeyingStyle standard{.spacing = Spacing::kStandard};
    // A word gap after a letter completes it to 7 units; one at the start or after another
    // word gap is 7 units of its own.
    EXPECT_EQ(SilenceLengths(ToneRuns(KeyedSamples(" E  E", settings, standard))),
              (std::vector<std::int64_t>{7 * n, 14 * n, 3 * n}));
    EXPECT_EQ(SilenceLengths(ToneRuns(KeyedSamples("E\r\nE", settings, standard))),
              (std::vector<std::int64_t>{7 * n, 3 * n}));
}

// Jon Bloom, KE3Z, QEX April 1990: t = (60 c - 37.2 s) / (s c) seconds per PARIS word, 3/19
// of it for each gap between characters, 7/19 for the gap between words.
TEST(SpacingTest, FarnsworthGapsFollowTheArrlFormula) {
    struct Case {
        std::int32_t rate;
        std::int32_t character_wpm;
        std::int32_t text_wpm;
    };
    const Case cases[] = {{8000, 18, 10}, {11025, 20, 5}, {22050, 25, 18}, {8000, 60, 2}};
    for (const Case& c : cases) {
        const GeneratorSettings settings{.Pitch = kPitch, .SampleRate = c.rate};
        const double speed = c.character_wpm;
        const double text_speed = c.text_wpm;
        const double t = (60.0 * speed - 37.2 * text_speed) / (text_speed * speed);
        const auto letter = static_cast<std::int64_t>(std::nearbyint(3.0 / 19.0 * t * c.rate));
        const auto word = static_cast<std::int64_t>(std::nearbyint(7.0 / 19.0 * t * c.rate));
        const std::int64_t n = UnitLengthAt(c.rate, 5 * c.character_wpm);
        const auto samples =
            KeyedSamples("PARIS ", settings,
                         {.words_per_minute = c.character_wpm, .farnsworth_wpm = c.text_wpm});
        EXPECT_EQ(SilenceLengths(ToneRuns(samples)), ParisSilences(n, letter, word))
            << c.character_wpm << "/" << c.text_wpm;
        // The word lasts 60 / s seconds, up to the rounding of its 31 units and 5 gaps.
        EXPECT_NEAR(static_cast<double>(samples.size()), 60.0 / text_speed * c.rate,
                    31 * 0.5 + 5 * 0.5)
            << c.character_wpm << "/" << c.text_wpm;
    }
}

TEST(SpacingTest, FarnsworthAtTheCharacterSpeedIsStandardSpacing) {
    const KeyingStyle standard{.words_per_minute = 20, .spacing = Spacing::kStandard};
    const KeyingStyle same_speed{.words_per_minute = 20, .farnsworth_wpm = 20};
    EXPECT_EQ(KeyedSamples("PARIS PARIS", {}, same_speed),
              KeyedSamples("PARIS PARIS", {}, standard));
}

TEST(SpacingTest, FarnsworthGapSamplesRoundHalfToEven) {
    // 18 words per minute at 10: 4968.42 and 11592.98 samples at 8000 Hz.
    EXPECT_EQ(FarnsworthGapSamples(8000, 90, 10, 3), 4968);
    EXPECT_EQ(FarnsworthGapSamples(8000, 90, 10, 7), 11593);
    // Exact halves: 310.5, 931.5, 724.5 and 2173.5 samples.
    EXPECT_EQ(FarnsworthGapSamples(475, 100, 10, 3), 310);
    EXPECT_EQ(FarnsworthGapSamples(1425, 100, 10, 3), 932);
    EXPECT_EQ(FarnsworthGapSamples(475, 100, 10, 7), 724);
    EXPECT_EQ(FarnsworthGapSamples(1425, 100, 10, 7), 2174);
}

}  // namespace
}  // namespace tolvek
