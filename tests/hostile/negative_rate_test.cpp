// A rate typed into the window while a text job runs reaches the job from its next
// character on; a negative one ends the job with the refusal's own message, and the file
// is finished for what it holds at the last rate its samples were keyed at, never with a
// negative rate in its header.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/job_checks.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

struct NegativeRateCase {
    const char* name;
    const char* text;
    // Rates set by the pump on its nth call; a text of c characters is counted in calls 1
    // to c and keyed in calls c + 1 to 2c.
    std::vector<std::pair<int, std::int32_t>> rates;
    std::uint32_t samples;
    std::uint32_t header_rate;
};

void PrintTo(const NegativeRateCase& c, std::ostream* out) {
    *out << c.name;
}

class NegativeRateTest : public ::testing::TestWithParam<NegativeRateCase> {};

TEST_P(NegativeRateTest, EndsTheJobWithTheRefusalAndAValidFile) {
    const NegativeRateCase& c = GetParam();
    const test::TempDir dir;
    const std::string text_path = dir.File("brief.txt");
    const std::string output_path = dir.File("brief.wav");
    test::WriteFileBytes(text_path, c.text);
    GeneratorSettings settings;
    int pumps = 0;
    const auto pump = [&] {
        ++pumps;
        for (const auto& [call, rate] : c.rates) {
            if (call == pumps) {
                settings.SampleRate = rate;
            }
        }
    };
    try {
        RenderTextFile(text_path, output_path, settings, pump, [](std::int32_t) {});
        ADD_FAILURE() << "the job ended without an error";
    } catch (const NegativeRateError& error) {
        EXPECT_STREQ(error.what(), "Die Abtastrate -1 ist negativ");
    }
    EXPECT_TRUE(test::IsWaveFile(output_path, c.samples, c.header_rate));
}

// An E is 5 units: 2400 samples at 8000 Hz, 3310 at 11025 Hz (a unit of 662 samples).
INSTANTIATE_TEST_SUITE_P(
    DuringATextJob, NegativeRateTest,
    ::testing::Values(
        NegativeRateCase{"BeforeTheSecondLetter", "EE", {{4, -1}}, 2400, 8000},
        NegativeRateCase{"AfterARateChange", "EE", {{3, 11025}, {4, -1}}, 3310, 11025},
        NegativeRateCase{"WhileCounting", "EE", {{1, -1}}, 0, 8000},
        NegativeRateCase{"BeforeALastByteThatKeysNothing", "E\x01", {{4, -1}}, 2400, 8000}),
    [](const ::testing::TestParamInfo<NegativeRateCase>& test) {
        return std::string(test.param.name);
    });

TEST(NegativeRate, BeforeAJobIsRefusedWithTheSameMessage) {
    try {
        CheckMorseSettings(GeneratorSettings{.SampleRate = -1});
        FAIL() << "a negative rate was accepted";
    } catch (const JobRefusedError& error) {
        EXPECT_STREQ(error.what(), "Die Abtastrate -1 ist negativ");
    }
}

}  // namespace
}  // namespace tolvek
