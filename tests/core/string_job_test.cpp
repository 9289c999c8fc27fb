/*
 * Keys short texts with RenderString and checks the resulting files down to single samples.
 * Lengths are counted in units of 6 * rate / tempo samples, 480 at the default settings, so the
 * expected values follow from the Morse elements and their gaps. The job writes a provisional
 * header, then the samples, and at the end the header again with the true sizes. The last test
 * drives MorseKeyer directly on a writer without a header to check its count of samples.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"
#include "unit_timeline.h"
#include "wave_header.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;
using test::SamplesOf;

class StringJobTest : public ::testing::Test {
protected:
    // Leaves the file at path_ as well, so a test may call this for its effect and examine the
    // file afterwards. The next call overwrites it.
    std::string Keyed(std::string_view text, const GeneratorSettings& settings = {}) {
        RenderString(path_, text, settings);
        return ReadFileBytes(path_);
    }

    test::TempDir dir_;
    const std::string path_ = dir_.File("string.wav");
};

TEST_F(StringJobTest, UnitsOfKeyedTexts) {
    struct Case {
        std::string text;
        std::uint32_t units;
    };
    // A dit takes 2 units and a dah 4, each with the pause after it; a character adds 3 and a word
    // gap 7. E is 2 + 3 = 5, C is 4 + 2 + 4 + 2 + 3 = 15, and E E is 5 + 7 + 5 = 17. Characters
    // without a code add nothing, so A#B is 9 + 13 = 22.
    const Case cases[] = {
        {"", 0},    {"E", 5},    {"E E", 17}, {"CALL", 50}, {"A#B", 22},
        {"#~{", 0}, {"   ", 21}, {"`", 21},   {"-", 19},    {"E\r\nE", 17},
        {"T", 7},   {"A", 9},    {"C", 15},   {"0", 23},    {"E  ", 19},
    };
    for (const Case& c : cases) {
        Keyed(c.text);
        EXPECT_TRUE(test::IsWaveFile(path_, c.units * 480, 8000)) << "text \"" << c.text << '"';
    }
}

TEST_F(StringJobTest, TheFileOfEByteForByte) {
    const std::string file = Keyed("E");
    // 48 bytes take in the header and the first two samples: 30 3C is 15408 and 63 61 is 24931,
    // low byte first.
    EXPECT_EQ(test::ToHex(file.substr(0, 48)),
              "52 49 46 46 E4 12 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 40 1F 00 "
              "00 80 3E 00 00 02 00 10 00 64 61 74 61 C0 12 00 00 30 3C 63 61");
    const std::int16_t pattern[] = {15408,  24931,  24931,  15408,  0,
                                    -15408, -24931, -24931, -15408, 0};
    const std::vector<std::int16_t> samples = SamplesOf(file);
    ASSERT_EQ(samples.size(), 2400U);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // One unit of tone, then four of silence: the pause of the dit and the gap after the
        // letter.
        ASSERT_EQ(samples[i], i < 480 ? pattern[i % 10] : 0) << "sample " << i;
    }
}

TEST_F(StringJobTest, WritesTheProvisionalHeaderFirstAndRewritesOnly44BytesAtTheEnd) {
    // Through a named pipe every byte the job writes can be seen, in order, header rewrite
    // included; the pipe's buffer holds the whole file of E.
    const std::string pipe_path = dir_.File("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe_path.c_str(), 0600), 0);
    // The reading end must be open first, or the job would block when it opens the pipe for
    // writing. O_NONBLOCK lets this open return without a writer. Reading starts after the job has
    // ended, on the same thread, so output larger than the pipe's buffer would hang the test.
    const int reader = ::open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RenderString(pipe_path, "E", GeneratorSettings{});
    std::string stream;
    char chunk[8192];
    // Ends when read returns 0, which it does once the pipe is empty and the job has closed its
    // end.
    for (ssize_t got; (got = ::read(reader, chunk, sizeof chunk)) > 0;) {
        stream.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(reader);

    const std::string file = Keyed("E");
    // A pipe cannot seek back, so the final header arrives as 44 extra bytes at the end: 44 + 4844
    // = 4888.
    ASSERT_EQ(stream.size(), 44 + file.size());
    // The provisional data size is 44 AC, 44100 bytes, where the finished file of E says 4800.
    EXPECT_EQ(test::ToHex(stream.substr(0, 44)),
              "52 49 46 46 68 AC 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 40 1F 00 "
              "00 80 3E 00 00 02 00 10 00 64 61 74 61 44 AC 00 00");
    EXPECT_EQ(stream.substr(44, file.size() - 44), test::SampleBytesOf(file));
    EXPECT_EQ(stream.substr(file.size()), file.substr(0, 44));
}

TEST_F(StringJobTest, GapsOfESpaceE) {
    const std::vector<std::int16_t> samples = SamplesOf(Keyed("E E"));
    ASSERT_EQ(samples.size(), 8160U);
    // The second E starts at unit 12, after the 5 units of the first and the 7 of the space. That
    // is sample 12 * 480 = 5760.
    EXPECT_EQ(test::UnitTimeline(samples, 480), "=___________=____");
    EXPECT_EQ(samples[5759], 0);
    EXPECT_EQ(samples[5760], 15408);
}

TEST_F(StringJobTest, TextsThatKeyTheSameFile) {
    // A line end counts as one word gap, not two, because the line feed alone keys nothing;
    // neither do the two bytes of a UTF-8 umlaut.
    const std::pair<std::string, std::string> same[] = {
        {"call", "CALL"}, {"A#B", "AB"}, {"E\r\nE", "E E"}, {"`", "@"}, {"E\xC3\xA4\n", "E"},
    };
    for (const auto& [text, twin] : same) {
        EXPECT_EQ(Keyed(text), Keyed(twin)) << '"' << text << "\" and \"" << twin << '"';
    }
}

TEST_F(StringJobTest, EveryElementStartsItsToneAtKOne) {
    // C is dah dit dah dit: its tones start at the units 0, 4, 6 and 10.
    const std::vector<std::int16_t> samples = SamplesOf(Keyed("CQ"));
    // C fills 15 units, so Q starts at unit 15 and its further tones at 19, 23 and 25.
    for (const std::size_t unit : {0, 4, 6, 10, 15, 19, 23, 25}) {
        EXPECT_EQ(samples[unit * 480], 15408) << "unit " << unit;
    }
    EXPECT_EQ(test::UnitTimeline(samples, 480),
              test::TimelineOfElements("-.-.") + test::TimelineOfElements("--.-"));
}

TEST_F(StringJobTest, EAt11025HzAndTempo60) {
    // A unit is 6 * 11025 / 60 = 1102.5 samples, rounded to the even 1102; five of them are 5510.
    Keyed("E", GeneratorSettings{.Tempo = 60, .SampleRate = 11025});
    EXPECT_TRUE(test::IsWaveFile(path_, 5510, 11025));
}

TEST_F(StringJobTest, RateZeroKeysNothingWhateverTheText) {
    const std::string file = Keyed("CQ CQ DE TOLVEK", GeneratorSettings{.SampleRate = 0});
    EXPECT_EQ(file.size(), 44U);
    EXPECT_TRUE(test::HasHeader(file, 0, 0));
}

TEST_F(StringJobTest, RefusesUnkeyableSettingsBeforeCreatingTheFile) {
    const GeneratorSettings cases[] = {
        {.SampleRate = -8000},
        {.SampleRate = 357'913'942},  // 6 * rate leaves 32 bits
        {.Tempo = 0},
    };
    for (const GeneratorSettings& settings : cases) {
        EXPECT_THROW(RenderString(path_, "E", settings), JobRefusedError)
            << settings.SampleRate << " Hz, tempo " << settings.Tempo;
        EXPECT_FALSE(std::filesystem::exists(path_));
    }
}

TEST_F(StringJobTest, WriteFailuresCarryTheSystemsCodes) {
    struct Case {
        std::string path;
        int code;
    };
    std::filesystem::create_directory(dir_.path() / "folder.wav");
    const Case cases[] = {
        {"/dev/full", ENOSPC},
        {dir_.File("missing/string.wav"), 3},
        {dir_.File("folder.wav"), 5},
    };
    for (const Case& c : cases) {
        try {
            RenderString(c.path, "CQ CQ CQ DE TOLVEK", GeneratorSettings{});
            // Unlike FAIL, ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << c.path << " took the file";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code) << c.path;
        }
    }
}

TEST_F(StringJobTest, AKeyerCountsWhatItWritesAndTakesTheUnitAtEveryElement) {
    GeneratorSettings settings;
    WaveWriter writer;
    writer.CreateOutput(path_);
    // The keyer sees later changes to settings, so each element below uses the unit in force when
    // it is emitted.
    MorseKeyer keyer(writer, settings);
    keyer.EmitDit();
    EXPECT_EQ(keyer.SampleCount(), 960);
    settings.SampleRate = 11025;
    keyer.EmitDah();
    // 6 * 11025 / 100 is 661.5 and rounds to 662; a dah with its pause takes four such units.
    EXPECT_EQ(keyer.SampleCount(), 960 + 4 * 662);
    settings.Tempo = 60;
    keyer.EmitLetterGap();
    keyer.EmitWordGap();
    // The gaps are 3 + 7 units of 1102 samples; silence counts as samples too.
    EXPECT_EQ(keyer.SampleCount(), 960 + 4 * 662 + 10 * 1102);
    writer.CloseOutput();
    EXPECT_EQ(ReadFileBytes(path_).size(), 2U * static_cast<std::size_t>(keyer.SampleCount()));
}

}  // namespace
}  // namespace tolvek
