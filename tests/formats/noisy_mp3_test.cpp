// Under a band's noise a text has no silence to cut in: its MP3 stream is cut anyway, with
// primed encoders, and still decodes to the WAV's samples, every unit where the WAV has it, the
// error at each cut within the coding noise elsewhere, the same file for any number of encoders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "decoded_morse.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// The samples mpg123 decodes from an MP3 file.
std::vector<std::int16_t> Mpg123Samples(const test::TempDir& dir, const std::string& mp3) {
    const std::string decoded = dir.File("decoded.wav");
    const test::ProcessResult result =
        test::RunProcess({.args = {"mpg123", "--quiet", "-w", decoded, mp3}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return test::ReadSoundFile(decoded).samples;
}

// The cuts as the manual tells them: at the first frame boundary half a million samples
// (2^19) after the segment's start.
std::vector<std::size_t> CutsOf(std::size_t samples, std::size_t frame_size) {
    constexpr std::size_t kSegment = std::size_t{1} << 19;
    std::vector<std::size_t> cuts;
    for (std::size_t cut = (kSegment + frame_size - 1) / frame_size * frame_size; cut < samples;
         cut = (cut + kSegment + frame_size - 1) / frame_size * frame_size) {
        cuts.push_back(cut);
    }
    return cuts;
}

// The tone's amplitude in the noisy WAV, which the band scales below the clean tone's so that
// the noise's peaks fit: from the power where the clean WAV keys, the noise's hundredth taken
// away.
double KeyedAmplitude(const std::vector<std::int16_t>& noisy,
                      const std::vector<std::int16_t>& clean) {
    double sum = 0;
    std::size_t keyed = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] != 0) {
            sum += static_cast<double>(noisy[i]) * static_cast<double>(noisy[i]);
            ++keyed;
        }
    }
    return std::sqrt(2 * sum / static_cast<double>(keyed) / 1.01);
}

double ErrorRms(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& wave,
                std::size_t begin, std::size_t end) {
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double error = static_cast<double>(decoded[i]) - static_cast<double>(wave[i]);
        sum += error * error;
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// The coding error around each cut (two frames, one either side) against the same error in
// every other stretch of two frames that lies four frames or more from a cut.
struct SeamErrors {
    std::vector<double> at_cuts;
    double median_elsewhere = 0;
    double largest_elsewhere = 0;
};

SeamErrors SeamErrorsOf(const std::vector<std::int16_t>& decoded,
                        const std::vector<std::int16_t>& wave, std::size_t frame_size) {
    const std::vector<std::size_t> cuts = CutsOf(wave.size(), frame_size);
    SeamErrors errors;
    for (const std::size_t cut : cuts) {
        errors.at_cuts.push_back(ErrorRms(decoded, wave, cut - frame_size, cut + frame_size));
    }
    std::vector<double> elsewhere;
    const std::size_t width = 2 * frame_size;
    for (std::size_t at = 4 * frame_size; at + 5 * frame_size <= wave.size(); at += width) {
        const bool near = std::any_of(cuts.begin(), cuts.end(), [&](std::size_t cut) {
            return at + width + 3 * frame_size > cut && at < cut + 4 * frame_size;
        });
        if (!near) {
            elsewhere.push_back(ErrorRms(decoded, wave, at, at + width));
        }
    }
    std::sort(elsewhere.begin(), elsewhere.end());
    errors.median_elsewhere = elsewhere[elsewhere.size() / 2];
    errors.largest_elsewhere = elsewhere.back();
    return errors;
}

TEST(NoisyMp3, CutWithoutSilenceDecodesToTheWaveWithinTheCodingNoise) {
    const test::TempDir dir;
    std::string text;
    for (int line = 0; line < 16; ++line) {
        text += "CQ CQ DE DL1ABC PARIS 73\n";
    }
    test::WriteFileBytes(dir.File("t.txt"), text);
    for (const std::int32_t rate : {8000, 22050, 44100}) {
        const std::string hz = std::to_string(rate);
        const auto run = [&](const std::string& out, std::vector<std::string> more) {
            std::vector<std::string> args = {"text", "--rate", hz, "-o", dir.File(out)};
            args.insert(args.end(), more.begin(), more.end());
            args.push_back(dir.File("t.txt"));
            const test::ProcessResult result = test::RunCli(args);
            ASSERT_EQ(result.exit_code, 0) << result.err;
        };
        run("t1.mp3", {"--noise", "20", "--seed", "7", "--jobs", "1"});
        run("t4.mp3", {"--noise", "20", "--seed", "7", "--jobs", "4"});
        run("t.wav", {"--noise", "20", "--seed", "7"});
        run("clean.wav", {});
        const std::vector<std::int16_t> wave = test::ReadSoundFile(dir.File("t.wav")).samples;
        const std::vector<std::int16_t> clean = test::ReadSoundFile(dir.File("clean.wav")).samples;
        EXPECT_GT(wave.size(), 3U << 19) << hz;
        EXPECT_EQ(test::ReadFileBytes(dir.File("t1.mp3")), test::ReadFileBytes(dir.File("t4.mp3")))
            << hz;
        const std::vector<std::int16_t> decoded = Mpg123Samples(dir, dir.File("t4.mp3"));
        ASSERT_EQ(decoded.size(), wave.size()) << hz;
        EXPECT_EQ(test::DelayOf(decoded, wave, 3000), 0U) << hz;
        const GeneratorSettings settings{.SampleRate = rate};
        EXPECT_TRUE(test::KeysLikeTheWave(decoded, clean,
                                          static_cast<std::size_t>(UnitLength(settings)),
                                          KeyedAmplitude(wave, clean)))
            << hz;
        const std::size_t frame_size = rate >= 32000 ? 1152 : 576;
        const SeamErrors errors = SeamErrorsOf(decoded, wave, frame_size);
        ASSERT_GE(errors.at_cuts.size(), 3U) << hz;
        // Measured: the cuts at 0.64 to 1.17 times the median elsewhere, which spreads up to
        // 1.28 times it; a cut without the run-in and run-out reaches 4 to 8 times it where a
        // tone sounds across it. No cut may stand out of the spread, nor all of them lie high.
        double sum = 0;
        for (std::size_t k = 0; k < errors.at_cuts.size(); ++k) {
            EXPECT_LE(errors.at_cuts[k], errors.largest_elsewhere)
                << hz << " Hz, cut " << k << " against the median " << errors.median_elsewhere;
            sum += errors.at_cuts[k];
        }
        EXPECT_LE(sum / static_cast<double>(errors.at_cuts.size()), 1.1 * errors.median_elsewhere)
            << hz;
    }
}

}  // namespace
}  // namespace tolvek
