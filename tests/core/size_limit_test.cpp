// A Morse file never passes what the header's 32-bit sizes can hold: the job stops keying
// before the element that would pass the limit and leaves a valid file of what it wrote.
// A huge unit length (the largest rate a job accepts at tempo 1) reaches the limit at once,
// without gigabytes on the disk.

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/job_checks.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"
#include "wave_header.h"

namespace tolvek {
namespace {

constexpr GeneratorSettings kHugeUnit{.Tempo = 1, .SampleRate = kMaxMorseSampleRate};

class SizeLimitTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    const std::string path_ = dir_.File("long.wav");
};

TEST_F(SizeLimitTest, AStringJobStopsBeforeTheFirstElementThatWouldPassTheLimit) {
    try {
        RenderString(path_, "E", kHugeUnit);
        FAIL() << "keyed past the limit";
    } catch (const WaveTooLargeError& error) {
        EXPECT_STREQ(error.what(), "Die Wave-Datei würde größer als 4 GB werden");
    }
    EXPECT_TRUE(test::IsWaveFile(path_, 0, kMaxMorseSampleRate));
}

TEST_F(SizeLimitTest, ATextJobKeepsWhatItKeyedBeforeTheLimitInAValidFile) {
    const std::string text_path = dir_.File("book.txt");
    test::WriteFileBytes(text_path, "EEE");
    GeneratorSettings settings;
    int pumps = 0;
    const auto pump = [&] {
        if (++pumps == 3 + 2) {  // before the second character of the keying pass
            settings.Tempo = kHugeUnit.Tempo;
            settings.SampleRate = kHugeUnit.SampleRate;
        }
    };
    EXPECT_THROW(RenderTextFile(text_path, path_, settings, pump, [](std::int32_t) {}),
                 WaveTooLargeError);
    EXPECT_EQ(pumps, 5);
    ASSERT_TRUE(test::IsWaveFile(path_, 2400, kMaxMorseSampleRate));

    const std::string keyed_e = dir_.File("e.wav");
    RenderString(keyed_e, "E", GeneratorSettings{});
    EXPECT_EQ(test::SampleBytesOf(test::ReadFileBytes(path_)),
              test::SampleBytesOf(test::ReadFileBytes(keyed_e)));
}

TEST(SizeLimit, TheLargestAcceptedRateKeepsUnitProductsWithin32Bits) {
    EXPECT_NO_THROW(CheckMorseSettings(kHugeUnit));
    EXPECT_LE(6 * std::int64_t{kMaxMorseSampleRate}, std::int64_t{INT32_MAX});
    EXPECT_GT(6 * (std::int64_t{kMaxMorseSampleRate} + 1), std::int64_t{INT32_MAX});
    EXPECT_THROW(CheckMorseSettings(GeneratorSettings{.SampleRate = kMaxMorseSampleRate + 1}),
                 JobRefusedError);
}

}  // namespace
}  // namespace tolvek
