/*
 * Plays sounds through a sound server of the test's own and compares what its sink heard with the
 * WAV file that the program writes for the same settings. In the table test the file is written
 * first, then the recording starts, then the played run goes through the server, and the finished
 * recording is searched for the file's samples. The second test interrupts a run in the middle and
 * expects only part of the elements in the recording.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "sound_server.h"
#include "tone_envelope.h"

namespace tolvek {
namespace {

// The server and the recording share this rate. The comparison is sample for sample, so a change
// of rate on the way would break it.
constexpr std::int32_t kRate = 8000;
// What the recording takes past the end of a run, for the last sound to be in it: 0.3 s.
constexpr std::int64_t kRecordedAfter = 2400;

// A played run and the run that writes the same sound into a file; "REF" stands for that
// file and "TEXT" for a text file holding text, which the played run is also given as its
// standard input.
struct PlayedCase {
    const char* name;
    std::vector<std::string> played;
    std::vector<std::string> written;
    std::string text;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const PlayedCase& played, std::ostream* out) {
    *out << played.name;
}

// The arguments come by value, so the table's row stays as it is. Filling {"text", "TEXT"} gives
// the program's path, "text" and the path of the text file.
std::vector<std::string> Filled(std::vector<std::string> args, const std::string& ref,
                                const std::string& text) {
    // Only an argument that equals the placeholder as a whole is replaced; one that merely
    // contains it passes unchanged.
    for (std::string& arg : args) {
        if (arg == "REF") {
            arg = ref;
        } else if (arg == "TEXT") {
            arg = text;
        }
    }
    args.insert(args.begin(), TOLVEK_CLI_PATH);
    return args;
}

// Whether the recording holds the reference's samples, aligned by their tone pattern: every
// element of the reference where it belongs, no gap inside, and no sound outside them.
::testing::AssertionResult HoldsTheSound(const std::vector<std::int16_t>& recording,
                                         const std::vector<std::int16_t>& reference) {
    // The span below takes as many samples as the reference has, so a shorter recording has to be
    // turned away first.
    if (recording.size() < reference.size()) {
        return ::testing::AssertionFailure() << "the recording is shorter than the sound";
    }
    const std::size_t offset = test::AlignedOffset(recording, reference);
    const std::span<const std::int16_t> heard(recording.data() + offset, reference.size());
    // Taken from the reference and used for both sides, so that the two envelopes are judged by
    // the same measure.
    const std::int32_t threshold = test::HalfPeak(reference);
    const auto heard_elements = test::Elements(test::Envelope(heard, threshold));
    const auto keyed_elements = test::Elements(test::Envelope(reference, threshold));
    // Equal samples would give equal elements, so this check rejects nothing that the next loop
    // would let through. It comes first because a count of elements tells more about a dropout
    // than the first differing sample does.
    if (heard_elements != keyed_elements) {
        return ::testing::AssertionFailure()
               << "at sample " << offset << " the recording holds " << heard_elements.size()
               << " elements where " << keyed_elements.size() << " were keyed";
    }
    // No tolerance is allowed here, so a played sound has to be the same on each run; the row with
    // noise therefore gives both commands the same seed.
    for (std::size_t k = 0; k < reference.size(); ++k) {
        if (heard[k] != reference[k]) {
            return ::testing::AssertionFailure()
                   << "sample " << k << " of the sound is " << heard[k] << " in the recording, "
                   << reference[k] << " in the file";
        }
    }
    const auto loud = [&](std::int16_t sample) { return std::abs(sample) >= threshold; };
    // Looks at what lies before and after the aligned stretch. With an offset of 500 and a
    // reference of 8000 samples, these are samples 0 to 499 and those from 8500 on. Sound below
    // the threshold passes unnoticed.
    if (std::any_of(recording.begin(), recording.begin() + static_cast<std::ptrdiff_t>(offset),
                    loud) ||
        std::any_of(recording.begin() + static_cast<std::ptrdiff_t>(offset + reference.size()),
                    recording.end(), loud)) {
        return ::testing::AssertionFailure() << "the recording holds sound beside the file's";
    }
    return ::testing::AssertionSuccess();
}

class PlaybackTest : public ::testing::TestWithParam<PlayedCase> {
protected:
    // A member of the fixture, so each row gets a fresh server and no sound of another row can
    // reach its recording.
    test::SoundServer server_{kRate};
};

TEST_P(PlaybackTest, TheSinkHearsTheSamplesOfTheFile) {
    const PlayedCase& played = GetParam();
    const std::string ref = server_.folder().File("ref.wav");
    const std::string text = server_.folder().File("text.txt");
    // Written for rows without a text too, since the played run's standard input is opened from
    // this file in each case.
    test::WriteFileBytes(text, played.text);
    const test::ProcessResult written =
        test::RunProcess({.args = Filled(played.written, ref, text)});
    ASSERT_EQ(written.exit_code, 0) << written.err;

    // Starts before the played run, or the beginning of the sound could be missing from the
    // recording.
    test::MonitorRecording recording(server_, kRate);
    const test::ProcessResult result = test::RunProcess({.args = Filled(played.played, ref, text),
                                                         .environment = server_.Environment(),
                                                         .stdin_path = text});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(HoldsTheSound(recording.Finish(kRecordedAfter), test::ReadSoundFile(ref).samples));
}

// The two argument lists of a row have to describe the same sound: an option that shapes it, such
// as the tempo or the seed, must be changed in both. The row's name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, PlaybackTest,
    ::testing::Values(
        PlayedCase{"String",
                   {"string", "--play", "--tempo", "200", "CQ", "TEST"},
                   {"string", "--tempo", "200", "-o", "REF", "CQ", "TEST"},
                   ""},
        PlayedCase{"LearnersKeying",
                   {"string", "--play", "--wpm", "25", "--farnsworth", "12", "--ramp", "5",
                    "--lead-in", "100", "--charset", "extended", "<AR> 73"},
                   {"string", "--wpm", "25", "--farnsworth", "12", "--ramp", "5", "--lead-in",
                    "100", "--charset", "extended", "-o", "REF", "<AR> 73"},
                   ""},
        PlayedCase{"BandConditions",
                   {"string", "--play", "--tempo", "150", "--noise", "20", "--bandwidth", "500",
                    "--seed", "7", "PARIS"},
                   {"string", "--tempo", "150", "--noise", "20", "--bandwidth", "500", "--seed",
                    "7", "-o", "REF", "PARIS"},
                   ""},
        PlayedCase{"TextFile",
                   {"text", "--play", "--tempo", "200", "TEXT"},
                   {"text", "--tempo", "200", "-o", "REF", "TEXT"},
                   "CQ DE\rTOLVEK"},
        // Each line ends in a word gap, as a carriage return keys one.
        PlayedCase{"LinesOfStandardInput",
                   {"play", "--tempo", "200"},
                   {"string", "--tempo", "200", "-o", "REF", "CQ CQ\r\nDE TOLVEK\r\n"},
                   "CQ CQ\nDE TOLVEK\n"},
        PlayedCase{"SineTone",
                   {"sine", "--play", "--seconds", "1", "--pitch", "600"},
                   {"sine", "--seconds", "1", "--pitch", "600", "-o", "REF"},
                   ""}),
    [](const ::testing::TestParamInfo<PlayedCase>& row) { return row.param.name; });

// Ctrl+C drops what the server still holds: the sink hears the sound's beginning, then
// nothing, and the run ends as a stopped one.
TEST(PlaybackStopTest, CtrlCEndsTheSoundAtOnce) {
    // Declared before the recording and the child, so it outlives both.
    test::SoundServer server(kRate);
    const std::string ref = server.folder().File("ref.wav");
    const std::vector<std::string> words = {"PARIS", "PARIS", "PARIS", "PARIS", "PARIS"};
    std::vector<std::string> written = {TOLVEK_CLI_PATH, "string", "-o", ref};
    written.insert(written.end(), words.begin(), words.end());
    ASSERT_EQ(test::RunProcess({.args = written}).exit_code, 0);
    const std::vector<std::int16_t> reference = test::ReadSoundFile(ref).samples;
    const std::int32_t threshold = test::HalfPeak(reference);

    test::MonitorRecording recording(server, kRate);
    std::vector<std::string> played = {TOLVEK_CLI_PATH, "string", "--play"};
    played.insert(played.end(), words.begin(), words.end());
    test::ChildProcess child({.args = played, .environment = server.Environment()});
    // Stopped once the sink has heard its first tone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for the handler as well as for the tone: a SIGINT that arrives before the program
    // catches it would kill the process by default, and there would be no exit code of its own to
    // check. The recording is examined only once the handler is in place.
    while (!(child.Catches(SIGINT) &&
             !test::Elements(test::Envelope(recording.Samples(), threshold)).empty())) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no tone reached the sink";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child.Signal(SIGINT);
    const test::ProcessResult result = child.Wait();
    // The shell's convention for a run ended by a signal: SIGINT is 2, so the code is 130.
    EXPECT_EQ(result.exit_code, 128 + SIGINT);
    EXPECT_EQ(result.err, "Abgebrochen.\n");
    const std::vector<std::int16_t> heard = recording.Finish(kRecordedAfter);
    const auto heard_elements = test::Elements(test::Envelope(heard, threshold));
    const auto keyed_elements = test::Elements(test::Envelope(reference, threshold));
    EXPECT_FALSE(heard_elements.empty());
    // PARIS has 14 dits and dahs, so the whole text has 70, and a run stopped near its first tone
    // must leave fewer. Only the counts are compared, since the exact place of the cut varies from
    // run to run.
    EXPECT_LT(heard_elements.size(), keyed_elements.size());
}

}  // namespace
}  // namespace tolvek
