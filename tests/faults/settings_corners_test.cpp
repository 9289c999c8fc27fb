// Every sample rate the box accepts at its corners and every slider at its ends, given to
// each job: the job either writes its proper file or refuses before it touches one.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

#include "fault_jobs.h"
#include "file_bytes.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "synth/settings/sample_rate_text.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"
#include "wave_header.h"

namespace tolvek::testing {
namespace {

// The outcomes a job may have: a finished file, a JobRefusedError or a WaveTooLargeError. In both
// error cases the earlier file must survive.
enum class Expect { kFile, kRefused, kTooLarge };

struct RateCorner {
    const char* name;
    const char* text;  // as typed into the box
    std::int32_t rate;
    Expect morse;
    Expect sine;
};

void PrintTo(const RateCorner& c, std::ostream* out) {
    *out << c.text;
}

// At the highest rate even one second of sine needs 2 * 2147483647 + 36 = 4294967330 in the RIFF
// size field, more than 32 bits hold. Rate 0 is accepted and gives a file with a header and no
// samples.
const RateCorner kRates[] = {
    {"Lowest", "-2147483648", INT32_MIN, Expect::kRefused, Expect::kRefused},
    {"MinusOneInHex", "0xFFFFFFFF", -1, Expect::kRefused, Expect::kRefused},
    {"Negative", " -8000", -8000, Expect::kRefused, Expect::kRefused},
    {"Zero", "0", 0, Expect::kFile, Expect::kFile},
    {"One", "1", 1, Expect::kFile, Expect::kFile},
    {"Default", "8000", 8000, Expect::kFile, Expect::kFile},
    {"Highest", "2147483647", INT32_MAX, Expect::kRefused, Expect::kTooLarge},
    {"HighestInHex", "$7FFFFFFF", INT32_MAX, Expect::kRefused, Expect::kTooLarge},
};

// Volume is not passed to the job. It is there to check that the slider position converts to the
// amplitude that is.
struct SliderCorner {
    const char* name;
    std::int32_t tempo;
    std::int32_t pitch;
    std::int32_t volume;
    std::int32_t amplitude;
    std::int32_t seconds;
};

void PrintTo(const SliderCorner& c, std::ostream* out) {
    *out << c.name;
}

// Each slider at each of its ends at least once, in two different pairings.
const SliderCorner kSliders[] = {
    {"AllLow", 30, 500, 0, 0, 1},
    {"AllHigh", 150, 2500, 100, 32767, 100},
    {"SlowHighLoud", 30, 2500, 100, 32767, 1},
    {"FastLowSilent", 150, 500, 0, 0, 100},
};

// E, a word gap and T: 5 + 7 + 7 units.
constexpr const char* kText = "E T";
constexpr std::int64_t kTextUnits = 19;

// 6 * rate / tempo rounded half to even, in integers only.
std::int64_t ExpectedUnitLength(std::int32_t rate, std::int32_t tempo) {
    // Widened before the multiplication, since 6 * rate overflows 32 bits for large rates.
    const std::int64_t dividend = std::int64_t{6} * rate;
    const std::int64_t quotient = dividend / tempo;
    const std::int64_t twice_remainder = 2 * (dividend % tempo);
    // Comparing twice the remainder with the tempo finds the half without fractions. 30 / 20 is 1
    // remainder 10, a tie with an odd quotient, so it becomes 2; 30 / 12 is 2 remainder 6, a tie
    // with an even quotient, so it stays 2. This holds for rates from 0 up; the negative ones are
    // refused before they get here.
    if (twice_remainder > tempo || (twice_remainder == tempo && quotient % 2 != 0)) {
        return quotient + 1;
    }
    return quotient;
}

using Corner = std::tuple<JobKind, RateCorner, SliderCorner>;

class SettingsCornersTest : public ::testing::TestWithParam<Corner> {
protected:
    test::TempDir folder_;
};

TEST_P(SettingsCornersTest, JobWritesItsFileOrRefusesBeforeTouchingOne) {
    const auto& [kind, rate, slider] = GetParam();
    // These two checks tie the table to the real conversions, so a wrong row stops the test before
    // any job runs.
    ASSERT_EQ(SampleRateFromText(rate.text), rate.rate);
    ASSERT_EQ(AmplitudeFromVolume(slider.volume), slider.amplitude);
    GeneratorSettings settings;
    settings.Tempo = slider.tempo;
    settings.Pitch = slider.pitch;
    settings.Amplitude = slider.amplitude;
    settings.SineSeconds = slider.seconds;
    settings.SampleRate = rate.rate;

    const JobRunner job(kind, folder_, kText);
    const std::string output = folder_.File("out.wav");
    const std::string earlier{'k', 'e', 'e', 'p'};
    // Bytes of an earlier file at the output's path: a refused job must leave them, a finished one
    // must replace them.
    test::WriteFileBytes(output, earlier);

    const Expect expect = IsMorseJob(kind) ? rate.morse : rate.sine;
    try {
        job.Run(settings, output);
        ASSERT_EQ(expect, Expect::kFile) << "the job ran where it should have refused";
    } catch (const JobRefusedError& error) {
        ASSERT_EQ(expect, Expect::kRefused) << error.what();
        // The message has to name the rate as a signed decimal, so 0xFFFFFFFF typed into the box
        // is reported as -1.
        EXPECT_NE(std::string(error.what()).find("Abtastrate " + std::to_string(rate.rate)),
                  std::string::npos)
            << error.what();
        EXPECT_EQ(test::ReadFileBytes(output), earlier);
        return;
    } catch (const WaveTooLargeError& error) {
        ASSERT_EQ(expect, Expect::kTooLarge) << error.what();
        EXPECT_EQ(test::ReadFileBytes(output), earlier);
        return;
    }

    // At rate 8000 and tempo 30 a unit is 1600 samples, so the text makes 19 * 1600 = 30400
    // samples and a file of 60844 bytes. At rate 1 the unit rounds to 0 at both tempos, which
    // leaves a Morse file of just the header.
    const std::int64_t samples = IsMorseJob(kind)
                                     ? kTextUnits * ExpectedUnitLength(rate.rate, slider.tempo)
                                     : std::int64_t{slider.seconds} * rate.rate;
    const std::string file = test::ReadFileBytes(output);
    ASSERT_EQ(file.size(), 44 + 2 * static_cast<std::size_t>(samples));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 44),
              test::ExpectedHeader(static_cast<std::uint32_t>(samples), rate.rate));
    for (std::int64_t i = 0; i < samples; ++i) {
        const int sample = test::SampleAt(file, static_cast<std::size_t>(i));
        // The sample is held as an int, so abs is defined even for -32768. An amplitude of 0
        // demands pure silence. The assertion ends the test at the first sample out of range.
        ASSERT_LE(std::abs(sample), slider.amplitude) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllJobs, SettingsCornersTest,
    ::testing::Combine(::testing::Values(JobKind::kSine, JobKind::kString, JobKind::kText),
                       ::testing::ValuesIn(kRates), ::testing::ValuesIn(kSliders)),
    [](const auto& test) {
        // Built from the corner's name and not its typed text, because gtest allows no characters
        // such as "$" or "-" in a test name.
        return JobName(std::get<0>(test.param)) + "Rate" + std::get<1>(test.param).name +
               std::get<2>(test.param).name;
    });

}  // namespace
}  // namespace tolvek::testing
