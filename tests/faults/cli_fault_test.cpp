// The command line reports a failure in the middle of a job as the window would: the
// message with its full stop on stderr and exit status 1, the file left as the job left it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "child_job.h"
#include "child_process.h"
#include "file_bytes.h"
#include "small_disk.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"
#include "wave_header.h"

namespace tolvek::testing {
namespace {

constexpr int kExitJobFailed = 1;

struct CliCase {
    const char* name;
    std::vector<std::string> arguments;  // everything between the program and "-o OUT"
    bool morse;
};

void PrintTo(const CliCase& c, std::ostream* out) {
    *out << c.name;
}

// Arguments that make files larger than the writer's buffer; the text job's input is
// written as in.txt beside the output.
const CliCase kCases[] = {
    {"Sine", {"sine", "--seconds", "20"}, false},
    {"String", {"string", "--tempo", "30", "PARIS PARIS"}, true},
    {"Text", {"text", "--tempo", "30", "--no-progress", "IN"}, true},
};

class CliFaultTest : public ::testing::TestWithParam<CliCase> {
protected:
    std::vector<std::string> CommandLine(const std::string& output) const {
        std::vector<std::string> argv{TOLVEK_CLI_PATH};
        for (const std::string& argument : GetParam().arguments) {
            argv.push_back(argument == "IN" ? text_path_ : argument);
        }
        argv.insert(argv.end(), {"-o", output});
        return argv;
    }

    void SetUp() override { test::WriteFileBytes(text_path_, "PARIS PARIS"); }

    test::TempDir folder_;
    const std::string text_path_ = folder_.File("in.txt");
};

TEST_P(CliFaultTest, FileSizeLimitInTheSamplesAndInTheHeader) {
    const std::string reference = folder_.File("reference.wav");
    const test::ProcessResult finished = test::RunProcess({.args = CommandLine(reference)});
    ASSERT_EQ(finished.exit_code, 0) << finished.err;
    std::string expected = test::ReadFileBytes(reference);
    if (GetParam().morse) {
        const std::string provisional = test::ExpectedHeader(kProvisionalCount, 8000);
        std::copy(provisional.begin(), provisional.end(), expected.begin());
    }

    for (const rlim_t limit : {rlim_t{30}, rlim_t{270001}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        ASSERT_GT(expected.size(), limit);
        const std::string output = folder_.File("limited.wav");
        const test::ProcessResult result = test::RunProcess(
            {.args = CommandLine(output), .in_child = [limit] { LimitFileSize(limit); }});
        EXPECT_EQ(result.exit_code, kExitJobFailed);
        EXPECT_EQ(result.err, output +
                                  ": Die Datei wird größer, als das Dateisystem oder die Grenze "
                                  "der Dateigröße erlaubt.\n");
        // The unfinished file is removed: nothing half-written is left under any name.
        EXPECT_FALSE(std::filesystem::exists(output));
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            EXPECT_EQ(entry.path().filename().string().find("tolvek-unfinished"),
                      std::string::npos);
        }
    }
}

TEST_P(CliFaultTest, FullDisk) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full is not available for writing here";
    }
    const test::ProcessResult result = test::RunProcess({.args = CommandLine("/dev/full")});
    EXPECT_EQ(result.exit_code, kExitJobFailed);
    EXPECT_EQ(result.err, "/dev/full: Zu wenig Speicherplatz.\n");
}

INSTANTIATE_TEST_SUITE_P(AllCommands, CliFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Parts finished beside the keyer on a disk that fills: every part is either there whole or
// named by its failure, never gone untold, and a part that stood before keeps its bytes.
TEST(CliTextFaultTest, PartsOnAFullDiskAreThereOrTold) {
    const test::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.refusal();
    }
    std::string text = "KAPITEL 1\nE\nKAPITEL 2\n";
    for (int i = 0; i < 300; ++i) {
        text += "PARIS ";
    }
    const std::string input = disk.File("ch.txt");
    test::WriteFileBytes(input, text);
    // The first part finishes on its own thread while the second fills the disk; which of
    // them meets the full disk first varies from run to run.
    for (int run = 0; run < 10; ++run) {
        for (const char* part : {"ch-01.wav", "ch-02.wav"}) {
            std::filesystem::remove(disk.File(part));
        }
        test::WriteFileBytes(disk.File("ch-02.wav"), "old");
        const test::ProcessResult result = test::RunProcess(
            {.args = {TOLVEK_CLI_PATH, "text", "--jobs", "2", "--chapter", "KAPITEL", input}});
        EXPECT_EQ(result.exit_code, kExitJobFailed) << result.err;
        const bool first = std::filesystem::exists(disk.File("ch-01.wav"));
        EXPECT_EQ(first, result.err.find("ch-01.wav: ") == std::string::npos) << result.err;
        EXPECT_EQ(test::ReadFileBytes(disk.File("ch-02.wav")), "old");
        EXPECT_NE(result.err.find("ch-02.wav: Zu wenig Speicherplatz."), std::string::npos)
            << result.err;
    }
}

TEST(CliTextFaultTest, DirectoryAsTextIsReportedWithItsMessage) {
    const test::TempDir folder;
    const std::string directory = folder.File("notes.txt");
    std::filesystem::create_directory(directory);
    const test::ProcessResult result =
        test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "--no-progress", directory}});
    EXPECT_EQ(result.exit_code, kExitJobFailed);
    EXPECT_EQ(result.err, directory + ": Ist ein Ordner, keine Textdatei.\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("notes.wav")));
}

}  // namespace
}  // namespace tolvek::testing
