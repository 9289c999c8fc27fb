// The sine-tone job and the tone bursts write, byte for byte, what ToneValue and
// WriteSample give, also when the pump changes the settings in the middle of a tone.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

class SineJobIdentityTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return folder_.File(name); }

    static std::string Contents(const std::string& path) { return test::ReadFileBytes(path); }

    // The sine-tone job spelt out with ToneValue and WriteSample; on_sample runs before
    // sample k as the job's pump does.
    void WriteReference(const std::string& path, GeneratorSettings& settings,
                        const std::function<void(std::int64_t)>& on_sample) const {
        // The count is fixed before the first sample, so a later change of rate or seconds cannot
        // alter the length. Widening the first factor makes the product a 64-bit one.
        const std::int64_t count = std::int64_t{settings.SineSeconds} * settings.SampleRate;
        WaveWriter writer;
        writer.CreateOutput(path);
        writer.WriteHeader(count, settings.SampleRate);
        for (std::int64_t k = 1; k <= count; ++k) {
            // The change has to come before ToneValue: settings altered at k must already shape
            // sample k, otherwise the reference would lag one sample behind the job.
            on_sample(k);
            WriteSample(writer, ToneValue(settings, static_cast<std::int32_t>(k)));
        }
        writer.CloseOutput();
    }

    test::TempDir folder_;
};

TEST_F(SineJobIdentityTest, WholeLongestTonesMatchToneValue) {
    struct Case {
        std::int32_t pitch;
        std::int32_t rate;
    };
    // The two tones have 2,205,000 and 1,102,500 samples, enough for a small error that builds up
    // from sample to sample to show in the bytes.
    for (const Case c : {Case{2500, 22050}, Case{1733, 11025}}) {
        GeneratorSettings settings;
        settings.Pitch = c.pitch;
        settings.SampleRate = c.rate;
        settings.Amplitude = 32767;
        settings.SineSeconds = 100;
        const std::string fast = PathOf("fast.wav");
        const std::string exact = PathOf("exact.wav");
        RenderSineTone(fast, settings, [] {});
        WriteReference(exact, settings, [](std::int64_t) {});
        // A wrong length ends the test here, before megabytes are read and compared.
        ASSERT_EQ(fs::file_size(fast), 44 + 2 * std::uintmax_t{100} * c.rate);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files into the test
        // log.
        EXPECT_TRUE(Contents(fast) == Contents(exact))
            << "pitch " << c.pitch << ", rate " << c.rate;
    }
}

// The pump moves pitch, rate and amplitude between samples, as the window's handlers may.
TEST_F(SineJobIdentityTest, SettingsChangedByThePumpMatchToneValue) {
    // Depends on nothing but k and the settings passed in, so two runs that start alike go through
    // the same changes at the same samples.
    const auto change = [](GeneratorSettings& settings, std::int64_t k) {
        if (k % 1000 == 0) {
            // Stays within 500 to 2500: at k = 1000, 37000 % 2001 is 982 and the pitch becomes
            // 1482.
            settings.Pitch = 500 + static_cast<std::int32_t>((k * 37) % 2001);
        }
        if (k % 1500 == 0) {
            // The rate goes to 22050 at sample 1500 and back to 8000 at sample 3000, and so on.
            settings.SampleRate = settings.SampleRate == 8000 ? 22050 : 8000;
        }
        if (k % 700 == 0) {
            // The remainder keeps the volume within 0 to 100; k = 700 gives 94.
            settings.Amplitude = AmplitudeFromVolume(static_cast<std::int32_t>(k % 101));
        }
    };
    GeneratorSettings settings;
    settings.SineSeconds = 3;
    std::int64_t calls = 0;
    // The pump gets no sample number, so the test counts the calls; incrementing first makes the
    // count equal to the k of the sample that follows.
    RenderSineTone(PathOf("fast.wav"), settings, [&] { change(settings, ++calls); });

    // The first run has altered its settings, so the reference needs a fresh set to start from the
    // same values.
    GeneratorSettings reference_settings;
    reference_settings.SineSeconds = 3;
    WriteReference(PathOf("exact.wav"), reference_settings,
                   [&](std::int64_t k) { change(reference_settings, k); });
    // 3 seconds at the starting rate of 8000; the switches to 22050 do not lengthen the tone.
    EXPECT_EQ(calls, 24000);
    EXPECT_TRUE(Contents(PathOf("fast.wav")) == Contents(PathOf("exact.wav")));
}

// A rate set to 0 by the pump fails at that sample; the samples before it stay.
TEST_F(SineJobIdentityTest, RateOfZeroDuringTheToneFailsAtThatSample) {
    GeneratorSettings settings;
    std::int64_t calls = 0;
    const std::string path = PathOf("zero.wav");
    EXPECT_THROW(RenderSineTone(path, settings,
                                [&] {
                                    // Call 1235 comes before sample 1235, so 1234 samples of two
                                    // bytes are on the disk when the division fails.
                                    if (++calls == 1235) {
                                        settings.SampleRate = 0;
                                    }
                                }),
                 DivisionByZeroError);
    EXPECT_EQ(calls, 1235);
    EXPECT_EQ(fs::file_size(path), 44u + 2 * 1234);
}

TEST_F(SineJobIdentityTest, LongestBurstMatchesToneValue) {
    GeneratorSettings settings;
    settings.Tempo = 30;
    settings.Pitch = 2477;
    settings.SampleRate = 22050;
    settings.Amplitude = 32767;
    // Three units are the tone of a dah. At tempo 30 a unit is 6 * 22050 / 30 = 4410 samples, so m
    // is 13230.
    const std::int32_t m = 3 * UnitLength(settings);
    {
        WaveWriter writer;
        writer.CreateOutput(PathOf("fast.wav"));
        // No header is written here, so both files hold bare samples and their size is exactly
        // twice m.
        WriteToneBurst(writer, settings, m);
        writer.CloseOutput();
    }
    {
        WaveWriter writer;
        writer.CreateOutput(PathOf("exact.wav"));
        for (std::int32_t k = 1; k <= m; ++k) {
            WriteSample(writer, ToneValue(settings, k));
        }
        writer.CloseOutput();
    }
    EXPECT_EQ(fs::file_size(PathOf("fast.wav")), 2u * 13230);
    EXPECT_TRUE(Contents(PathOf("fast.wav")) == Contents(PathOf("exact.wav")));
}

}  // namespace
}  // namespace tolvek
