#include <gtest/gtest.h>

#include <limits>

#include "keyed_sound.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

using test::KeyedSamples;

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();

// Styles that no option gives, but the core may be handed: their arithmetic stays in range
// and the file is keyed by the nearest sensible timing: a Farnsworth speed above the letter
// speed is standard spacing, a negative one none.
TEST(StyleCornersTest, ExtremeValuesKeyWithoutOverflow) {
    const std::int64_t window_e = 5 * UnitLength(GeneratorSettings{});
    struct Case {
        KeyingStyle style;
        std::int64_t samples;
    };
    const Case cases[] = {
        {{.words_per_minute = kLargest}, 0},
        {{.words_per_minute = kSmallest}, 0},
        {{.words_per_minute = -20}, 0},
        {{.farnsworth_wpm = kLargest}, 4 * UnitLength(GeneratorSettings{})},
        {{.farnsworth_wpm = kSmallest}, window_e},
        {{.ramp_ms = kLargest}, window_e},
        {{.ramp_ms = kSmallest}, window_e},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::ssize(KeyedSamples("E", {}, c.style)), c.samples)
            << c.style.words_per_minute << ' ' << c.style.farnsworth_wpm << ' ' << c.style.ramp_ms;
    }
}

}  // namespace
}  // namespace tolvek
