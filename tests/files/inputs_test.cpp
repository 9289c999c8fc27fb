/*
 * Runs the program's text command on one or more inputs, files as well as standard input, and
 * checks exit codes, messages and which files appear. The fixture writes two short texts into a
 * fresh folder. WAV results are compared byte for byte with what RenderTextFile makes of the same
 * text inside the test process, FLAC results by their decoded samples, since the two containers
 * differ in bytes. The last test caps the file size in the child to make one input of three fail.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;
using test::ReadSoundFile;

class InputsTest : public ::testing::Test {
protected:
    InputsTest() {
        test::WriteFileBytes(a_, "CQ DE A");
        // Ends in CRLF, where the other text has no line end, so the comparisons cover both.
        test::WriteFileBytes(c_, "CQ DE C\r\n");
    }

    // Renders with default settings, so it matches only runs that pass no sound options. Each call
    // overwrites core.wav; the bytes are returned, so an earlier result stays valid.
    std::string CoreWave(const std::string& text_path) {
        const std::string path = dir_.File("core.wav");
        RenderTextFile(
            text_path, path, GeneratorSettings{}, [] {}, [](std::int32_t) {});
        return ReadFileBytes(path);
    }

    // Must stay declared before the two paths: members are initialised in this order, and both
    // paths are built from the folder.
    test::TempDir dir_;
    const std::string a_ = dir_.File("a.txt");
    const std::string c_ = dir_.File("c.txt");
};

TEST_F(InputsTest, EachInputGoesBesideItselfAndAFailingOneLetsTheOthersGoOn) {
    // Placed between the good inputs, so that c.wav can only appear if the run goes on after the
    // failure.
    const std::string missing = dir_.File("missing.txt");
    const test::ProcessResult result = test::RunCli({"text", a_, missing, c_});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, missing + ": Datei nicht gefunden.\n");
    EXPECT_EQ(ReadFileBytes(dir_.File("a.wav")), CoreWave(a_));
    EXPECT_EQ(ReadFileBytes(dir_.File("c.wav")), CoreWave(c_));

    // The WAV files of the first run are still there, so this run also has to replace existing
    // outputs.
    const test::ProcessResult all_good = test::RunCli({"text", a_, c_});
    EXPECT_EQ(all_good.exit_code, 0) << all_good.err;
    EXPECT_EQ(all_good.err, "");
}

TEST_F(InputsTest, AnOutputFolderTakesTheFilesByTheSameNames) {
    const std::filesystem::path folder = dir_.path() / "out";
    std::filesystem::create_directory(folder);
    const test::ProcessResult result =
        test::RunCli({"text", "--output-dir", folder.string(), "--format", "flac", a_, c_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    ASSERT_EQ(test::RunCli({"text", "-o", dir_.File("c.wav"), c_}).exit_code, 0);
    EXPECT_TRUE(ReadSoundFile((folder / "c.flac").string()).samples ==
                ReadSoundFile(dir_.File("c.wav")).samples);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.flac"));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a.flac")));
}

TEST_F(InputsTest, UsageErrorsOfSeveralInputsAndOfStandardInput) {
    // In turn: one output name for two texts, standard input with neither name nor format, with a
    // format but no folder, with a folder but no format, both kinds of destination at once, and
    // standard input given twice.
    const std::vector<std::string> cases[] = {
        {"text", "-o", dir_.File("x.wav"), a_, c_},
        {"text", "-"},
        {"text", "--format", "mp3", "-"},
        {"text", "--output-dir", dir_.path().string(), "-"},
        {"text", "-o", dir_.File("x.wav"), "--output-dir", dir_.path().string(), a_},
        {"text", "--format", "mp3", "--output-dir", dir_.path().string(), "-", "-"},
    };
    for (const std::vector<std::string>& args : cases) {
        const test::ProcessResult result = test::RunCli(args, {.stdin_path = a_});
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_NE(result.err, "");
    }
    // Names that the rows could have produced had a run started before its arguments were refused.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.wav")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a.wav")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("stdin.mp3")));
}

TEST_F(InputsTest, StandardInputIsKeyedLikeAFile) {
    const test::ProcessResult to_wave =
        test::RunCli({"text", "-o", dir_.File("in.wav"), "-"}, {.stdin_path = c_});
    ASSERT_EQ(to_wave.exit_code, 0) << to_wave.err;
    EXPECT_EQ(ReadFileBytes(dir_.File("in.wav")), CoreWave(c_));

    // Standard input has no file name to derive one from, so its output is called stdin, while the
    // file beside it keeps its own name.
    const test::ProcessResult to_folder =
        test::RunCli({"text", "--format", "flac", "--output-dir", dir_.path().string(), "-", a_},
                     {.stdin_path = c_});
    ASSERT_EQ(to_folder.exit_code, 0) << to_folder.err;
    EXPECT_TRUE(ReadSoundFile(dir_.File("stdin.flac")).samples ==
                ReadSoundFile(dir_.File("in.wav")).samples);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("a.flac")));
}

TEST_F(InputsTest, TheProgressBarCountsTheInputs) {
    const test::ProcessResult result = test::RunCli({"text", "--progress", a_, c_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The count is matched together with the output's path, which ties 1/2 to the first input and
    // 2/2 to the second.
    EXPECT_NE(result.err.find("1/2 " + dir_.File("a.wav")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("100 %"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("2/2 " + dir_.File("c.wav")), std::string::npos) << result.err;
}

// A text whose file fails while it finishes beside the keying of the next text is told by that
// file, as when it fails while it is keyed, and the texts after it are written all the same.
TEST_F(InputsTest, AFileThatFailsBesideTheNextTextIsToldByItsName) {
    // 12 times 6 characters make 72, enough for an MP3 beyond the 16384 bytes allowed below, while
    // the 7 letters and spaces of the short texts stay under it.
    std::string long_text;
    for (int k = 0; k < 12; ++k) {
        long_text += "PARIS ";
    }
    const std::string long_path = dir_.File("lang.txt");
    test::WriteFileBytes(long_path, long_text);
    for (const std::string jobs : {"1", "2", "3"}) {
        const test::ProcessResult result =
            test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "--jobs", jobs, "--format", "mp3",
                                       long_path, a_, c_},
                              .in_child = [] {
                                  // Set in the child, so the test's own writes are not limited.
                                  // The limit holds for each file by itself, not for their sum.
                                  const rlimit limit{.rlim_cur = 16384, .rlim_max = 16384};
                                  ::setrlimit(RLIMIT_FSIZE, &limit);
                              }});
        EXPECT_EQ(result.exit_code, 1) << jobs;
        EXPECT_EQ(result.err, dir_.File("lang.mp3") +
                                  ": Die Datei wird größer, als das Dateisystem oder die Grenze "
                                  "der Dateigröße erlaubt.\n")
            << jobs;
        EXPECT_FALSE(std::filesystem::exists(dir_.File("lang.mp3"))) << jobs;
        EXPECT_GT(ReadSoundFile(dir_.File("a.mp3")).frames, 0) << jobs;
        EXPECT_GT(ReadSoundFile(dir_.File("c.mp3")).frames, 0) << jobs;
        // Removed so that the next round cannot pass on files left by this one.
        std::filesystem::remove(dir_.File("a.mp3"));
        std::filesystem::remove(dir_.File("c.mp3"));
    }
}

}  // namespace
}  // namespace tolvek
