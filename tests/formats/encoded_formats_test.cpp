/*
 * Runs the command-line tool end to end and judges the sound files it writes. The WAV output is
 * the reference: it must equal the bytes the core jobs write, FLAC must decode to its samples, and
 * the lossy formats must keep its length and keying within tolerances. Further tests cover the
 * choice of encoder, the quality levels, and the exit codes and messages of usage and write
 * errors. The fixture gives each test a fresh temporary folder, and within a test the loops often
 * overwrite the same file, so every result is checked before the next run.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>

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

using test::ReadFileBytes;
using test::ReadSoundFile;
using test::SoundFile;

constexpr const char* kText = "CQ CQ DE TOLVEK\r\nPARIS 73 = E5T?";

class EncodedFormatsTest : public ::testing::Test {
protected:
    // Must stay declared before text_path_, whose initialiser calls it; members are built in the
    // order of their declaration.
    test::TempDir dir_;
    // The stem matters: commands run without -o are expected to write gruss.wav or gruss.mp3 next
    // to this text.
    const std::string text_path_ = dir_.File("gruss.txt");
};

struct LossyCase {
    std::string extension;
    int rate;
    int sndfile_format;
    // It bounds the excess only; a decoded file shorter than the wave fails whatever the padding.
    std::int64_t padding;  // the most samples the encoder may add at the end
};

// FLAC is lossless, so each command runs twice with the same arguments, once to WAV and once to
// FLAC, and the decoded samples must be identical. The three commands also vary rate, tempo, pitch
// and volume, so that equality is not shown for the defaults alone.
TEST_F(EncodedFormatsTest, FlacHoldsTheVerySamplesOfTheWaveOnEveryCommand) {
    test::WriteFileBytes(text_path_, kText);
    const std::vector<std::vector<std::string>> commands = {
        {"text", "--rate", "11025", "--tempo", "60", text_path_},
        {"string", "--rate", "44100", "--pitch", "2500", "CALL 5NN"},
        {"sine", "--seconds", "2", "--volume", "100", "--rate", "22050"},
    };
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> wav = command;
        std::vector<std::string> flac = command;
        // The output option goes in after the subcommand, which must stay the first argument, and
        // before the command's own options.
        wav.insert(wav.begin() + 1, {"-o", dir_.File("same.wav")});
        flac.insert(flac.begin() + 1, {"-o", dir_.File("same.flac")});
        ASSERT_EQ(test::RunCli(wav).exit_code, 0) << command[0];
        const test::ProcessResult result = test::RunCli(flac);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const SoundFile expected = ReadSoundFile(dir_.File("same.wav"));
        const SoundFile decoded = ReadSoundFile(dir_.File("same.flac"));
        EXPECT_EQ(decoded.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << command[0];
        EXPECT_EQ(decoded.rate, expected.rate) << command[0];
        EXPECT_EQ(decoded.channels, 1);
        // Guards the comparison below, which two empty or nearly empty files would also pass.
        EXPECT_GT(expected.samples.size(), 10000U) << command[0];
        EXPECT_TRUE(decoded.samples == expected.samples) << command[0];
    }
}

// Encodes one text to WAV and to the lossy format at the same rate, then compares length and
// keying. Samples cannot be compared one by one, since a lossy codec changes them.
TEST_F(EncodedFormatsTest, LossyFilesKeepTheLengthAndTheMorseOfTheWave) {
    test::WriteFileBytes(text_path_, kText);
    // A padding of 0 makes the two length checks demand exactly the wave's frame count. MP3 is
    // coded in whole frames, of 576 samples at the MPEG 2 and 2.5 rates and 1152 at 44100 Hz, so
    // up to four of them may be added: 2304 or 4608 samples.
    const LossyCase cases[] = {
        {"ogg", 8000, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0},
        {"ogg", 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0},
        {"opus", 8000, SF_FORMAT_OGG | SF_FORMAT_OPUS, 0},
        {"opus", 48000, SF_FORMAT_OGG | SF_FORMAT_OPUS, 0},
        {"mp3", 8000, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 4 * 576},
        {"mp3", 11025, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 4 * 576},
        {"mp3", 44100, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 4 * 1152},
    };
    for (const LossyCase& c : cases) {
        const std::string rate = std::to_string(c.rate);
        const std::string encoded = dir_.File("gruss." + c.extension);
        // The reference is made anew for each case, because units and samples can only be lined up
        // at equal rates.
        ASSERT_EQ(test::RunCli({"text", "--rate", rate, "-o", dir_.File("gruss.wav"), text_path_})
                      .exit_code,
                  0);
        const test::ProcessResult result =
            test::RunCli({"text", "--rate", rate, "-o", encoded, text_path_});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const SoundFile wave = ReadSoundFile(dir_.File("gruss.wav"));
        const SoundFile decoded = ReadSoundFile(encoded);
        const std::string name = c.extension + " " + rate;
        EXPECT_EQ(decoded.format, c.sndfile_format) << name;
        EXPECT_EQ(decoded.rate, c.rate) << name;
        EXPECT_GE(decoded.frames, wave.frames) << name;
        EXPECT_LE(decoded.frames, wave.frames + c.padding) << name;
        // The commands set nothing but the rate, so default settings with that rate give the
        // length of a unit in samples, and volume 80 gives the amplitude to expect.
        const GeneratorSettings settings{.SampleRate = c.rate};
        EXPECT_TRUE(test::KeysLikeTheWave(decoded.samples, wave.samples,
                                          static_cast<std::size_t>(UnitLength(settings)),
                                          AmplitudeFromVolume(80)))
            << name;
    }
}

// Measures a steady tone without a reference wave: its length follows from seconds times rate, its
// loudness from the RMS of a sine.
TEST_F(EncodedFormatsTest, ALossySineToneHasItsLengthAndLoudness) {
    for (const char* extension : {"ogg", "opus", "mp3"}) {
        const std::string path = dir_.File(std::string("tone.") + extension);
        ASSERT_EQ(test::RunCli({"sine", "--seconds", "3", "--pitch", "1000", "-o", path}).exit_code,
                  0);
        const SoundFile decoded = ReadSoundFile(path);
        // Without --rate an MP3 file is MPEG 2, at 22050 Hz; the others have the window's rate.
        const std::string mp3 = "mp3";
        // Comparing with a std::string compares the characters; two char pointers would be
        // compared by address.
        EXPECT_EQ(decoded.rate, extension == mp3 ? 22050 : 8000) << extension;
        // Three seconds are 66150 frames for the MP3 at 22050 Hz and 24000 for the others at 8000
        // Hz.
        const std::int64_t frames = 3 * static_cast<std::int64_t>(decoded.rate);
        EXPECT_GE(decoded.frames, frames) << extension;
        EXPECT_LE(decoded.frames, frames + 4 * 576) << extension;
        double energy = 0;
        // Leaves out the start, where codec delay and onset would lower the average, and stops
        // before the 24000 frames of the shortest file. At 8000 Hz this covers the time from 0.5
        // to 2.5 seconds.
        for (std::size_t k = 4000; k < 20000; ++k) {
            energy += static_cast<double>(decoded.samples[k]) * decoded.samples[k];
        }
        const double rms = std::sqrt(energy / 16000);
        // A sine of peak A has an RMS of A / sqrt(2), about 0.707 A, so values from about 0.607 A
        // to 0.807 A pass.
        EXPECT_NEAR(rms, AmplitudeFromVolume(80) / std::sqrt(2.0), 0.1 * AmplitudeFromVolume(80))
            << extension;
    }
}

// LAME's low-pass filter of the low bit rates lay below such pitches and took the tone away.
TEST_F(EncodedFormatsTest, AnMp3KeepsAHighPitch) {
    struct Case {
        const char* rate;
        const char* pitch;
        const char* quality;
    };
    // Each pitch lies below half its sample rate, as it must to be representable: 4500 Hz against
    // 5512.5 Hz at a rate of 11025, for example. The quality levels are the lowest two, where an
    // encoder has the fewest bits to spend.
    for (const Case& c : {Case{"22050", "8000", "1"}, Case{"22050", "4000", "0"},
                          Case{"11025", "4500", "1"}, Case{"44100", "15000", "1"}}) {
        const std::string path = dir_.File("hoch.mp3");
        ASSERT_EQ(test::RunCli({"sine", "--seconds", "2", "--rate", c.rate, "--pitch", c.pitch,
                                "--quality", c.quality, "-o", path})
                      .exit_code,
                  0);
        const SoundFile decoded = ReadSoundFile(path);
        double energy = 0;
        // The middle half avoids the padding and the edges of the tone: of 44100 samples, those
        // from 11025 up to 33075 are measured.
        const std::size_t begin = decoded.samples.size() / 4;
        const std::size_t end = decoded.samples.size() * 3 / 4;
        for (std::size_t k = begin; k < end; ++k) {
            energy += static_cast<double>(decoded.samples[k]) * decoded.samples[k];
        }
        // A filtered-out tone would leave an RMS near 0, far below the lower bound of about 0.607
        // times the amplitude.
        const double rms = std::sqrt(energy / static_cast<double>(end - begin));
        EXPECT_NEAR(rms, AmplitudeFromVolume(80) / std::sqrt(2.0), 0.1 * AmplitudeFromVolume(80))
            << c.pitch << " Hz at " << c.rate << " Hz, quality " << c.quality;
    }
}

// The encoder is judged by the format found in the written file, not by the file's name.
TEST_F(EncodedFormatsTest, TheExtensionInAnyCaseOrFormatChoosesTheEncoder) {
    test::WriteFileBytes(text_path_, "E");
    struct Case {
        std::vector<std::string> args;
        std::string written;
        int format;
    };
    // The cases cover an extension alone in mixed case, --format with no extension or an unknown
    // one, --format agreeing with the extension in different case, and --format without -o, where
    // the output takes the name of the text with the extension mp3.
    const Case cases[] = {
        {{"string", "-o", dir_.File("a.FLAC"), "E"},
         dir_.File("a.FLAC"),
         SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {{"string", "-o", dir_.File("b.Mp3"), "E"},
         dir_.File("b.Mp3"),
         SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {{"sine", "--seconds", "1", "--format", "opus", "-o", dir_.File("c")},
         dir_.File("c"),
         SF_FORMAT_OGG | SF_FORMAT_OPUS},
        {{"text", "--format", "MP3", text_path_},
         dir_.File("gruss.mp3"),
         SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {{"text", "--format", "ogg", "-o", dir_.File("d.audio"), text_path_},
         dir_.File("d.audio"),
         SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {{"string", "--format", "Mp3", "-o", dir_.File("f.MP3"), "E"},
         dir_.File("f.MP3"),
         SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {{"text", "-o", dir_.File("e.WAV"), text_path_},
         dir_.File("e.WAV"),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = test::RunCli(c.args);
        EXPECT_EQ(result.exit_code, 0) << c.written << ": " << result.err;
        EXPECT_EQ(ReadSoundFile(c.written).format, c.format) << c.written;
    }
}

// Holds WAV output to byte equality with the core jobs called directly, header included, so that
// going through the tool's choice of format changes nothing.
TEST_F(EncodedFormatsTest, WaveOutputsStayTheBytesOfTheCoreJobs) {
    test::WriteFileBytes(text_path_, kText);
    const std::string expected = dir_.File("expected.wav");
    struct Case {
        std::vector<std::string> args;
        std::string written;
        // Writes the reference to expected with the settings that match args; a change to one must
        // be made to the other.
        std::function<void()> core_job;
    };
    // The lambdas capture by reference, so they must run while the fixture and expected are alive,
    // as they do in the loop below.
    const Case cases[] = {
        {{"text", text_path_},
         dir_.File("gruss.wav"),
         [&] {
             RenderTextFile(
                 text_path_, expected, GeneratorSettings{}, [] {}, [](std::int32_t) {});
         }},
        {{"text", "--format", "wav", "-o", dir_.File("a.WAV"), text_path_},
         dir_.File("a.WAV"),
         [&] {
             RenderTextFile(
                 text_path_, expected, GeneratorSettings{}, [] {}, [](std::int32_t) {});
         }},
        {{"string", "-o", dir_.File("no-extension"), "CALL"},
         dir_.File("no-extension"),
         [&] { RenderString(expected, "CALL", GeneratorSettings{}); }},
        {{"sine", "--seconds", "2", "-o", dir_.File("b.Wav")},
         dir_.File("b.Wav"),
         [&] { RenderSineTone(expected, GeneratorSettings{.SineSeconds = 2}, [] {}); }},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = test::RunCli(c.args);
        // Each job overwrites expected, so the comparison has to follow within the same pass.
        c.core_job();
        EXPECT_EQ(result.exit_code, 0) << c.written;
        EXPECT_EQ(result.err, "") << c.written;
        EXPECT_TRUE(ReadFileBytes(c.written) == ReadFileBytes(expected)) << c.written;
    }
}

// Exit code 2 marks a command refused for its arguments, as against 1 for a failure while writing.
// No output may be left behind, not even an empty file.
TEST_F(EncodedFormatsTest, UsageErrorsExitWith2BeforeAnyFileIsMade) {
    test::WriteFileBytes(text_path_, "E");
    const std::string out = dir_.File("out.mp3");
    struct Case {
        std::vector<std::string> args;
        // A part of the message is enough to match, so the texts around it may change.
        std::string err_part;
    };
    // The groups are unknown extensions, rates the encoder does not take, an extension that
    // contradicts --format, values out of range, and options that the format refuses or that
    // exclude each other.
    const Case cases[] = {
        {{"string", "-o", dir_.File("out.txt"), "E"}, "wav, flac, ogg, opus, mp3"},
        {{"text", "-o", dir_.File("out.aiff"), text_path_}, "wav, flac, ogg, opus, mp3"},
        {{"string", "--rate", "44000", "-o", out, "E"},
         "8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 Hz"},
        {{"sine", "--rate", "11025", "--format", "opus", "-o", dir_.File("out.opus")},
         "8000, 12000, 16000, 24000, 48000 Hz"},
        // An extension that names another format than --format would name the file falsely.
        {{"string", "--format", "mp3", "-o", dir_.File("out.ogg"), "E"},
         "the extension of " + dir_.File("out.ogg") + " names the format ogg, not mp3"},
        {{"text", "--format", "opus", "-o", out, text_path_},
         "the extension of " + out + " names the format mp3, not opus"},
        {{"sine", "--format", "flac", "-o", dir_.File("out.WAV")},
         "names the format wav, not flac"},
        {{"text", "--rate", "200000", "-o", dir_.File("out.ogg"), text_path_}, "1000 to 192000 Hz"},
        {{"text", "--rate", "700000", "-o", dir_.File("out.flac"), text_path_}, "1 to 655350 Hz"},
        {{"string", "--format", "aiff", "-o", out, "E"}, "--format"},
        {{"string", "--quality", "11", "-o", out, "E"}, "--quality"},
        {{"string", "--quality", "-1", "-o", out, "E"}, "--quality"},
        // A format without quality levels refuses one, as it refuses a bit rate.
        {{"string", "--quality", "9", "-o", dir_.File("out.wav"), "E"},
         "--quality: wav has no quality to set; --quality is for ogg, opus and mp3"},
        {{"sine", "--quality", "1", "--format", "flac", "-o", dir_.File("out.flac")},
         "--quality: flac has no quality to set"},
        {{"text", "--quality", "0", "-o", dir_.File("out.flac"), text_path_},
         "--quality: flac has no quality to set"},
        {{"string", "--quality", "3", "--bitrate", "32", "-o", out, "E"},
         "--quality and --bitrate exclude each other"},
        {{"text", "--split-minutes", "0", "-o", out, text_path_}, "--split-minutes"},
    };
    for (const Case& c : cases) {
        // The locale is fixed because the expected parts are English, while the tool's messages
        // are translated.
        const test::ProcessResult result = test::RunCli(c.args, {.locale = test::kEnglishLocale});
        EXPECT_EQ(result.exit_code, 2) << c.err_part;
        EXPECT_NE(result.err.find(c.err_part), std::string::npos) << result.err;
        // Every possible output is checked after each case, not just the one named in it, so a
        // file made under another format's name is noticed too. All cases share the folder, so one
        // stray file fails the later cases as well.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.err_part;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.ogg"))) << c.err_part;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.flac"))) << c.err_part;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.wav"))) << c.err_part;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.opus"))) << c.err_part;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("out.WAV"))) << c.err_part;
    }
}

// Every quality level of every lossy format, at the rates it takes, keeps every element: the
// tone on and off where the WAV has it and as many tones, none chopped at its onset; and a
// higher level gives a larger file (MPEG-2.5 has no rate above 64 kbit/s, reached at 7).
// A lossy format at one of the rates where a level once failed.
struct QualityCase {
    std::string extension;
    int rate;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QualityCase; it makes failure reports readable.
void PrintTo(const QualityCase& format, std::ostream* out) {
    *out << format.extension << " at " << format.rate << " Hz";
}

// Inherits the temporary folder and text from the fixture and adds the parameter, so each format
// and rate runs as a test of its own.
class EveryQualityTest : public EncodedFormatsTest,
                         public ::testing::WithParamInterface<QualityCase> {};

// Encodes the text at levels 0 to 10 and checks each file against one WAV made at the same rate.
TEST_P(EveryQualityTest, KeepsTheMorseAndAHigherOneGivesALargerFile) {
    test::WriteFileBytes(text_path_, kText);
    const QualityCase& format = GetParam();
    const double amplitude = AmplitudeFromVolume(80);
    const std::string rate_text = std::to_string(format.rate);
    ASSERT_EQ(
        test::RunCli({"text", "--rate", rate_text, "-o", dir_.File("q.wav"), text_path_}).exit_code,
        0);
    const SoundFile wave = ReadSoundFile(dir_.File("q.wav"));
    // Taken from the wave itself, so the expected number follows the text if that is changed.
    const std::size_t tones = test::ToneCount(wave.samples, format.rate, amplitude);
    const GeneratorSettings settings{.SampleRate = format.rate};
    // Starting from 0, level 0 only has to give a file that is not empty.
    std::uintmax_t previous = 0;
    for (int quality = 0; quality <= 10; ++quality) {
        const std::string name =
            format.extension + " at " + rate_text + " Hz, quality " + std::to_string(quality);
        const std::string path = dir_.File("q." + format.extension);
        const test::ProcessResult result =
            test::RunCli({"text", "--rate", rate_text, "--quality", std::to_string(quality), "-o",
                          path, text_path_});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const SoundFile decoded = ReadSoundFile(path);
        // This looks at the middle of each unit and can miss a short gap at an onset; the count of
        // tones below catches a tone split by one.
        EXPECT_TRUE(test::KeysLikeTheWave(decoded.samples, wave.samples,
                                          static_cast<std::size_t>(UnitLength(settings)),
                                          amplitude))
            << name;
        EXPECT_EQ(test::ToneCount(decoded.samples, format.rate, amplitude), tones) << name;
        const std::uintmax_t size = std::filesystem::file_size(path);
        // Among the rates tested this is true for MP3 at 8000 Hz, levels 8 to 10: the bit rate is
        // already at its ceiling at 7, so these sizes must equal the one before instead of
        // growing.
        const bool top_of_mpeg25 = format.extension == "mp3" && format.rate < 16000 && quality > 7;
        if (top_of_mpeg25) {
            EXPECT_EQ(size, previous) << name;
        } else {
            EXPECT_GT(size, previous) << name;
        }
        // Each level is compared with its neighbour, so sizes must rise step by step and not
        // merely from first to last.
        previous = size;
    }
}

// Opus chopped its onsets from 12000 Hz up at its lowest rate.
INSTANTIATE_TEST_SUITE_P(LossyFormats, EveryQualityTest,
                         ::testing::Values(QualityCase{"mp3", 8000}, QualityCase{"mp3", 22050},
                                           QualityCase{"mp3", 48000}, QualityCase{"ogg", 8000},
                                           QualityCase{"ogg", 22050}, QualityCase{"opus", 8000},
                                           QualityCase{"opus", 12000}, QualityCase{"opus", 48000}),
                         [](const ::testing::TestParamInfo<QualityCase>& tested) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores; extension and rate together give, for example,
                             // opus12000.
                             return tested.param.extension + std::to_string(tested.param.rate);
                         });

// Both commands are well-formed, so their failures must give exit code 1 and the exact message,
// with nothing else on standard error.
TEST_F(EncodedFormatsTest, AnEncoderThatCannotWriteFailsWithExit1AndAGermanMessage) {
    test::WriteFileBytes(text_path_, kText);
    const test::ProcessResult missing =
        test::RunCli({"text", "-o", dir_.File("missing/a.mp3"), text_path_});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "Der Ordner „" + dir_.File("missing") + "“ existiert nicht.\n");
    // On Linux each write to this device fails for lack of space, which tests a full disk without
    // filling one; systems without it skip this part. The path has no extension, so --format has
    // to name the encoder.
    if (std::filesystem::exists("/dev/full")) {
        const test::ProcessResult full =
            test::RunCli({"sine", "--format", "flac", "-o", "/dev/full"});
        EXPECT_EQ(full.exit_code, 1);
        EXPECT_EQ(full.err, "/dev/full: Zu wenig Speicherplatz.\n");
    }
}

}  // namespace
}  // namespace tolvek
