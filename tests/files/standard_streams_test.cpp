// Standard input and output as GNU programs use them: "-" as the output is standard output,
// a closed stream is a failure rather than an empty text or a lost file, and a reader that
// goes away ends the run as it ends other programs, whatever the format.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;

const std::vector<std::string> kStreamed = {"ogg", "opus", "mp3"};

// The test reads what goes into the pipe of the child's standard output: the stream that a
// file of the same options holds (Ogg and Opus byte for byte; MP3 has no header on a pipe),
// and no file named "-".
TEST(StandardOutputTest, DashIsStandardOutputForEveryStreamedFormat) {
    const test::TempDir folder;
    const std::string cwd = folder.path().string();
    for (const std::string& format : kStreamed) {
        const test::ProcessResult piped = test::RunCli(
            {"string", "--format", format, "-o", "-", "CQ DE TOLVEK"}, {.folder = cwd});
        ASSERT_EQ(piped.exit_code, 0) << piped.err;
        EXPECT_EQ(piped.err, "");
        const test::ProcessResult device = test::RunCli(
            {"string", "--format", format, "-o", "/dev/stdout", "CQ DE TOLVEK"}, {.folder = cwd});
        EXPECT_TRUE(piped.out == device.out) << format;
        const std::string read_back = folder.File("read-back." + format);
        test::WriteFileBytes(read_back, piped.out);
        const test::SoundFile sound = test::ReadSoundFile(read_back);
        // An MP3 file without --rate is MPEG 2, at 22050 Hz.
        const int rate = format == "mp3" ? 22050 : 8000;
        EXPECT_EQ(sound.rate, rate) << format;
        EXPECT_GT(sound.frames, rate) << format;
        if (format != "mp3") {
            ASSERT_EQ(
                test::RunCli({"string", "-o", "file." + format, "CQ DE TOLVEK"}, {.folder = cwd})
                    .exit_code,
                0);
            EXPECT_TRUE(piped.out == ReadFileBytes(folder.File("file." + format))) << format;
        }
        EXPECT_FALSE(fs::exists(folder.File("-"))) << format;
    }
}

// WAV and FLAC on standard output are what they are on /dev/stdout: refused on a pipe, and
// written with their header into a file behind it.
TEST(StandardOutputTest, WaveAndFlacOnStandardOutputAreAsOnDevStdout) {
    const test::TempDir folder;
    const std::string cwd = folder.path().string();
    test::WriteFileBytes(folder.File("a.txt"), "PARIS");
    for (const std::string format : {"wav", "flac"}) {
        const test::ProcessResult piped =
            test::RunCli({"text", "--format", format, "-o", "-", "a.txt"}, {.folder = cwd});
        EXPECT_EQ(piped.exit_code, 1) << format;
        EXPECT_EQ(piped.err,
                  "„/dev/stdout“ ist eine Pipe: WAV und FLAC schreiben ihren Kopf am Ende neu, "
                  "was eine Pipe nicht kann; Ogg, Opus und MP3 gehen.\n")
            << format;
        EXPECT_TRUE(piped.out.empty()) << format;
        const test::ProcessResult into_file = test::RunProcess(
            {.args = {"/bin/sh", "-c", "exec \"$0\" text --format \"$1\" -o - a.txt > \"$2\"",
                      TOLVEK_CLI_PATH, format, "stdout." + format},
             .folder = cwd});
        EXPECT_EQ(into_file.exit_code, 0) << into_file.err;
        ASSERT_EQ(test::RunCli({"text", "--format", format, "-o", "named." + format, "a.txt"},
                               {.folder = cwd})
                      .exit_code,
                  0);
        EXPECT_TRUE(ReadFileBytes(folder.File("stdout." + format)) ==
                    ReadFileBytes(folder.File("named." + format)))
            << format;
    }
    EXPECT_FALSE(fs::exists(folder.File("-")));
}

// A closed standard input is no empty text, and a closed standard output no place to write:
// the run fails, says which, and makes no file.
TEST(ClosedStreamTest, AClosedStreamFailsTheRunAndMakesNoFile) {
    const test::TempDir folder;
    const std::string cwd = folder.path().string();
    const auto close_input = [] { ::close(STDIN_FILENO); };
    const auto close_output = [] { ::close(STDOUT_FILENO); };
    const struct {
        std::vector<std::string> args;
        std::function<void()> close;
        std::string message;
    } cases[] = {
        {{"text", "-o", "x.mp3", "-"}, close_input, "-: Die Standardeingabe ist geschlossen.\n"},
        {{"text", "--format", "ogg", "--output-dir", ".", "-"},
         close_input,
         "-: Die Standardeingabe ist geschlossen.\n"},
        {{"practice", "--minutes", "1", "--words", "-", "-o", "x.mp3"},
         close_input,
         "-: Die Standardeingabe ist geschlossen.\n"},
        {{"string", "--format", "mp3", "-o", "-", "E"},
         close_output,
         "Die Standardausgabe ist geschlossen.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), TOLVEK_CLI_PATH);
        const test::ProcessResult result =
            test::RunProcess({.args = args, .folder = cwd, .in_child = c.close});
        EXPECT_EQ(result.exit_code, 1) << args[1];
        EXPECT_EQ(result.err, c.message) << args[1];
        EXPECT_TRUE(folder.Names().empty()) << args[1];
    }
}

// A closed standard error leaves messages nowhere, never in the file being written, which
// would otherwise take its number.
TEST(ClosedStreamTest, AClosedStandardErrorLeavesTheOutputAlone) {
    const test::TempDir folder;
    const std::string cwd = folder.path().string();
    test::WriteFileBytes(folder.File("a.txt"), "CQ CQ DE TOLVEK");
    ASSERT_EQ(test::RunCli({"text", "-o", "open.wav", "a.txt"}, {.folder = cwd}).exit_code, 0);
    const test::ProcessResult result = test::RunProcess(
        {.args = {TOLVEK_CLI_PATH, "text", "--progress", "-o", "closed.wav", "a.txt"},
         .folder = cwd,
         .in_child = [] { ::close(STDERR_FILENO); }});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(ReadFileBytes(folder.File("closed.wav")) == ReadFileBytes(folder.File("open.wav")));
}

// The reader of the pipe reads a few bytes and goes: the run ends as `yes | head` does,
// quietly by SIGPIPE (141 in the shell), in every streamed format, and leaves no unfinished
// file (a lesson's key neither).
TEST(BrokenPipeTest, AReaderThatGoesAwayEndsTheRunBySigpipeInEveryFormat) {
    const test::TempDir folder;
    const std::string cwd = folder.path().string();
    for (const std::string& format : kStreamed) {
        for (const std::string command :
             {"\"$0\" sine --seconds 100 --rate 48000 --format \"$1\" -o -",
              "\"$0\" practice --minutes 30 --rate 48000 --format \"$1\" --key k.txt -o -"}) {
            const test::ProcessResult result = test::RunProcess(
                {.args = {"/bin/sh", "-c",
                          "{ " + command + "; echo $? > status; } | head -c 10 > /dev/null",
                          TOLVEK_CLI_PATH, format},
                 .folder = cwd});
            EXPECT_EQ(result.exit_code, 0) << result.err;
            EXPECT_EQ(result.err, "") << format;
            EXPECT_EQ(ReadFileBytes(folder.File("status")), std::to_string(128 + SIGPIPE) + "\n")
                << format << ": " << command;
            fs::remove(folder.File("status"));
            EXPECT_TRUE(folder.Names().empty()) << format << ": " << command;
        }
    }
}

}  // namespace
}  // namespace tolvek
