/*
 * Runs RenderSineTone into a temporary folder and reads the finished file back to check its
 * header, length and samples. The job fixes the number of samples from seconds and rate at the
 * start, then calls the pump once before each sample, so a pump that edits the settings by
 * reference reaches the sample about to be computed. Settings that the header cannot describe are
 * refused before a file exists, while a failure in the middle of the tone leaves a shorter file
 * whose header fits it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"
#include "wave_header.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;
using test::SamplesOf;

const EventPump kNoEvents = [] {};

// GoogleTest builds a new fixture for every test, so path_ names a file that does not exist until
// the test renders to it.
class SineJobTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    const std::string path_ = dir_.File("sine.wav");
};

TEST_F(SineJobTest, TheDefaultToneFollowsTheTenSamplePatternToItsEnd) {
    const GeneratorSettings settings;
    int pumps = 0;
    RenderSineTone(path_, settings, [&] { ++pumps; });

    // One call for each sample: 10 seconds at 8000 Hz.
    EXPECT_EQ(pumps, 80000);
    ASSERT_TRUE(test::IsWaveFile(path_, 80000, 8000));
    const std::string bytes = ReadFileBytes(path_);
    EXPECT_EQ(bytes.size(), 160044U);
    EXPECT_EQ(test::ToHex(bytes.substr(0, 44)),
              "52 49 46 46 24 71 02 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 40 1F 00 "
              "00 80 3E 00 00 02 00 10 00 64 61 74 61 00 71 02 00");
    // Ten samples a period at 8000 Hz are 800 Hz. Sample k lies at k tenths of the period with k
    // starting at 1, so the file opens with the sine of 36 degrees, 15408, and not with 0. The
    // crest falls between two samples, which is why 24931 stays below the amplitude.
    const std::int16_t pattern[] = {15408,  24931,  24931,  15408,  0,
                                    -15408, -24931, -24931, -15408, 0};
    const std::vector<std::int16_t> samples = SamplesOf(bytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // ASSERT ends the test at the first wrong sample instead of reporting up to 80000 of them.
        ASSERT_EQ(samples[i], pattern[i % 10]) << "sample " << i;
    }
}

TEST_F(SineJobTest, LengthIsSecondsTimesRate) {
    struct Case {
        std::int32_t seconds, rate;
        std::uint32_t samples;
    };
    const Case cases[] = {{1, 22050, 22050}, {2, 11025, 22050}, {0, 8000, 0}};
    for (const Case& c : cases) {
        const GeneratorSettings settings{.SampleRate = c.rate, .SineSeconds = c.seconds};
        RenderSineTone(path_, settings, kNoEvents);
        EXPECT_TRUE(test::IsWaveFile(path_, c.samples, static_cast<std::uint32_t>(c.rate)))
            << c.seconds << " s at " << c.rate << " Hz";
    }
    // Relies on the case of 0 seconds being the last. The file before it at the same path held
    // 22050 samples, so 44 bytes also show that the old content was cut off.
    EXPECT_EQ(std::filesystem::file_size(path_), 44U);
}

TEST_F(SineJobTest, RateZeroWritesOnlyTheHeader) {
    // Zero from the start gives a count of 0, so no sample is computed and nothing divides by the
    // rate. A rate that becomes 0 during the tone throws instead.
    const GeneratorSettings settings{.SampleRate = 0};
    int pumps = 0;
    RenderSineTone(path_, settings, [&] { ++pumps; });
    EXPECT_EQ(pumps, 0);
    const std::string bytes = ReadFileBytes(path_);
    EXPECT_EQ(bytes.size(), 44U);
    EXPECT_TRUE(test::HasHeader(bytes, 0, 0));
}

TEST_F(SineJobTest, FullAmplitudeNeverReachesMinus32768) {
    // At 8000 Hz these pitches put samples on the crests and troughs themselves.
    for (const std::int32_t pitch : {1000, 2000, 2500}) {
        // At 1000 Hz a period is 8 samples, with the crest at k = 2 and the trough at k = 6; at
        // 2000 Hz they are k = 1 and 3, at 2500 Hz k = 4 and 12.
        const GeneratorSettings settings{.Pitch = pitch, .Amplitude = 32767, .SineSeconds = 1};
        RenderSineTone(path_, settings, kNoEvents);
        const std::vector<std::int16_t> samples = SamplesOf(ReadFileBytes(path_));
        EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -32767) << pitch;
        EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32767) << pitch;
    }
}

TEST_F(SineJobTest, VolumeZeroGivesOnlyZeroBytes) {
    const GeneratorSettings settings{.Amplitude = AmplitudeFromVolume(0), .SineSeconds = 1};
    RenderSineTone(path_, settings, kNoEvents);
    const std::string samples = test::SampleBytesOf(ReadFileBytes(path_));
    EXPECT_EQ(samples, std::string(16000, '\0'));
}

TEST_F(SineJobTest, SettingsChangedInsideThePumpReachTheNextSampleButNotTheCount) {
    GeneratorSettings settings{.SineSeconds = 1};
    int pumps = 0;
    RenderSineTone(path_, settings, [&] {
        // The count is incremented first, so call 1001 changes the settings after sample 1000 is
        // written and before sample 1001 is computed.
        if (++pumps == 1001) {  // before sample 1001
            settings.SampleRate = 11025;
            settings.SineSeconds = 100;
            settings.Pitch = 700;
        }
    });
    // Neither the 100 seconds nor the new rate reaches the length or the header; both keep the
    // values of the start.
    ASSERT_TRUE(test::IsWaveFile(path_, 8000, 8000));
    const std::vector<std::int16_t> samples = SamplesOf(ReadFileBytes(path_));
    const GeneratorSettings before;
    const GeneratorSettings after{.Pitch = 700, .SampleRate = 11025};
    for (std::int32_t k = 1; k <= 8000; ++k) {
        // k runs on across the change: sample 1001 is ToneValue at k = 1001 with the new pitch and
        // rate, not the start of a new tone.
        const GeneratorSettings& used = k <= 1000 ? before : after;
        ASSERT_EQ(samples[static_cast<std::size_t>(k - 1)], std::lrint(ToneValue(used, k)))
            << "sample " << k;
    }
}

// The header then tells the samples written before, at the rate of the tone's start.
TEST_F(SineJobTest, ARateBecomingZeroStopsWithTheSamplesBeforeAndTheirHeader) {
    GeneratorSettings settings{.SineSeconds = 1};
    int pumps = 0;
    try {
        RenderSineTone(path_, settings, [&] {
            if (++pumps == 101) {
                settings.SampleRate = 0;
            }
        });
        // FAIL records the failure and returns from the test; it throws nothing that the handler
        // below could take for the expected error.
        FAIL() << "no error";
    } catch (const DivisionByZeroError& error) {
        EXPECT_STREQ(error.what(), "Gleitkommadivision durch Null");
    }
    const std::string bytes = ReadFileBytes(path_);
    ASSERT_EQ(bytes.size(), 44U + 200U);
    // The whole tone would have had 8000 samples, so the header has to be corrected to 100 after
    // the error.
    EXPECT_TRUE(test::HasHeader(bytes, 100, 8000));
    const std::vector<std::int16_t> samples = SamplesOf(bytes);
    for (std::int32_t k = 1; k <= 100; ++k) {
        EXPECT_EQ(samples[static_cast<std::size_t>(k - 1)],
                  std::lrint(ToneValue(GeneratorSettings{}, k)));
    }
}

TEST_F(SineJobTest, RefusesBeforeCreatingAFileWhatTheHeaderCannotHold) {
    struct Case {
        std::int32_t seconds, rate;
    };
    // The RIFF size is 36 + 2 * samples and must stay below 2^32. For 2,147,483,630 samples it is
    // exactly 4,294,967,296, one too many. The last two products fit a header again once cut to 32
    // bits, so the check needs the 64-bit product.
    const Case cases[] = {
        {10, -8000},         // a negative rate
        {-1, 8000},          // a negative length
        {1, 2'147'483'630},  // one sample more than the header can describe
        {100, 22'000'000},   // 2.2e9 samples
        {2, 2'147'483'647},  // wraps to -2 in 32 bits
        {3, 1'431'655'766},  // wraps to 2 in 32 bits
    };
    for (const Case& c : cases) {
        const GeneratorSettings settings{.SampleRate = c.rate, .SineSeconds = c.seconds};
        EXPECT_THROW(RenderSineTone(path_, settings, kNoEvents), TolvekError)
            << c.seconds << " s at " << c.rate << " Hz";
        EXPECT_FALSE(std::filesystem::exists(path_)) << c.seconds << " s at " << c.rate << " Hz";
    }
}

TEST_F(SineJobTest, WriteFailuresCarryTheSystemsCodes) {
    const GeneratorSettings settings{.SineSeconds = 1};
    try {
        // On Linux /dev/full can be opened, but writing to it fails with ENOSPC, so this error
        // comes from writing and the next one from creating the file.
        RenderSineTone("/dev/full", settings, kNoEvents);
        FAIL() << "the full disk took the tone";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
    }
    try {
        RenderSineTone(dir_.File("missing/sine.wav"), settings, kNoEvents);
        FAIL() << "a missing folder took the tone";
    } catch (const IoError& error) {
        // A missing folder is reported as 3, not as the system's ENOENT, which is 2.
        EXPECT_EQ(error.code(), 3);
    }
}

}  // namespace
}  // namespace tolvek
