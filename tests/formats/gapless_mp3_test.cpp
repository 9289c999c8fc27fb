// MP3 files carry LAME's info header, so that a gapless decoder (mpg123) gives exactly the
// samples of the WAV file, for a whole text and for each of its parts, which then play one
// after another without a seam.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "decoded_morse.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

constexpr const char* kText = "CQ CQ DE DL1ABC\nPARIS 73 K\nQRL? QTH HAMBURG\n";

// The samples mpg123 decodes from an MP3 file.
std::vector<std::int16_t> Mpg123Samples(const test::TempDir& dir, const std::string& mp3) {
    const std::string decoded = dir.File("decoded.wav");
    const test::ProcessResult result =
        test::RunProcess({.args = {"mpg123", "--quiet", "-w", decoded, mp3}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return test::ReadSoundFile(decoded).samples;
}

struct Encoding {
    const char* rate;
    const char* bitrate;  // empty: the default quality's
};

TEST(GaplessMp3, Mpg123DecodesTheSampleCountOfTheWave) {
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("t.txt"), kText);
    // The lowest bit rates too, whose frames are too small for a constant-rate info header.
    const Encoding cases[] = {{"8000", ""},   {"8000", "8"},   {"11025", "16"},  {"12000", ""},
                              {"16000", "8"}, {"22050", ""},   {"24000", "160"}, {"32000", "32"},
                              {"44100", ""},  {"48000", "320"}};
    for (const Encoding& c : cases) {
        std::vector<std::string> args = {"text", "--rate", c.rate, "-o", dir.File("t.mp3")};
        if (*c.bitrate != '\0') {
            args.insert(args.end(), {"--bitrate", c.bitrate});
        }
        args.push_back(dir.File("t.txt"));
        const test::ProcessResult mp3 = test::RunCli(args);
        ASSERT_EQ(mp3.exit_code, 0) << mp3.err;
        ASSERT_EQ(
            test::RunCli({"text", "--rate", c.rate, "-o", dir.File("t.wav"), dir.File("t.txt")})
                .exit_code,
            0);
        const std::size_t wave = test::ReadSoundFile(dir.File("t.wav")).samples.size();
        EXPECT_EQ(Mpg123Samples(dir, dir.File("t.mp3")).size(), wave)
            << c.rate << " Hz at " << c.bitrate;
    }
}

TEST(GaplessMp3, EachPartDecodesToTheSamplesOfItsWavePart) {
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("b.txt"), "CQ CQ DE DL1ABC\nK PARIS 73\nK QRL? QTH\n");
    for (const char* rate : {"8000", "22050", "44100"}) {
        for (const char* extension : {"wav", "mp3"}) {
            ASSERT_EQ(test::RunCli({"text", "--rate", rate, "--chapter", "K", "--format", extension,
                                    dir.File("b.txt")})
                          .exit_code,
                      0);
        }
        std::size_t total = 0;
        for (const char* part : {"b-01", "b-02", "b-03"}) {
            const std::size_t wave =
                test::ReadSoundFile(dir.File(std::string(part) + ".wav")).samples.size();
            EXPECT_EQ(Mpg123Samples(dir, dir.File(std::string(part) + ".mp3")).size(), wave)
                << part << " at " << rate << " Hz";
            total += wave;
        }
        EXPECT_GT(total, 0U);
    }
}

// A text of some minutes is cut in its silences into segments that encoders make at once:
// joined, they decode to the WAV's samples with every unit where the WAV has it, and the
// file is the same whatever the number of encoders.
TEST(GaplessMp3, ALongTextInSegmentsDecodesToTheTimingOfTheWave) {
    const test::TempDir dir;
    std::string text;
    for (int line = 0; line < 16; ++line) {
        text += "CQ CQ DE DL1ABC PARIS 73\n";
    }
    test::WriteFileBytes(dir.File("t.txt"), text);
    for (const std::int32_t rate : {8000, 22050, 44100}) {
        const std::string hz = std::to_string(rate);
        for (const char* jobs : {"1", "3"}) {
            const test::ProcessResult result =
                test::RunCli({"text", "--rate", hz, "--jobs", jobs, "-o",
                              dir.File(std::string("t") + jobs + ".mp3"), dir.File("t.txt")});
            ASSERT_EQ(result.exit_code, 0) << result.err;
        }
        ASSERT_EQ(test::RunCli({"text", "--rate", hz, "-o", dir.File("t.wav"), dir.File("t.txt")})
                      .exit_code,
                  0);
        const std::vector<std::int16_t> wave = test::ReadSoundFile(dir.File("t.wav")).samples;
        // Several segments of half a million samples.
        EXPECT_GT(wave.size(), 3U << 19) << hz;
        EXPECT_EQ(test::ReadFileBytes(dir.File("t1.mp3")), test::ReadFileBytes(dir.File("t3.mp3")))
            << hz;
        const std::vector<std::int16_t> decoded = Mpg123Samples(dir, dir.File("t3.mp3"));
        EXPECT_EQ(decoded.size(), wave.size()) << hz;
        EXPECT_EQ(test::DelayOf(decoded, wave, 3000), 0U) << hz;
        const GeneratorSettings settings{.SampleRate = rate};
        EXPECT_TRUE(test::KeysLikeTheWave(
            decoded, wave, static_cast<std::size_t>(UnitLength(settings)), AmplitudeFromVolume(80)))
            << hz;
    }
}

// A pipe cannot take the header rewritten at the end: the stream comes without it and still
// decodes, every sample there, with the encoder's delay in front.
TEST(GaplessMp3, AStreamOnAPipeDecodesWithoutTheHeader) {
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("t.txt"), kText);
    const test::ProcessResult piped = test::RunProcess(
        {.args = {"sh", "-c",
                  std::string("\"$0\" text -o /dev/stdout --format mp3 \"$1\" | cat > \"$2\""),
                  TOLVEK_CLI_PATH, dir.File("t.txt"), dir.File("piped.mp3")}});
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    // The MP3 stream has the rate of an MP3 file without --rate.
    ASSERT_EQ(test::RunCli({"text", "--rate", "22050", "-o", dir.File("t.wav"), dir.File("t.txt")})
                  .exit_code,
              0);
    const std::size_t wave = test::ReadSoundFile(dir.File("t.wav")).samples.size();
    const std::size_t decoded = Mpg123Samples(dir, dir.File("piped.mp3")).size();
    EXPECT_GT(decoded, wave);
    EXPECT_LE(decoded, wave + 4 * 576);
}

}  // namespace
}  // namespace tolvek
