// Failures of the text job that come from outside the writer: the output removed while the
// job runs, and a directory where the text should be.

#include <gtest/gtest.h>

#include <filesystem>

#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "temp_dir.h"

namespace tolvek::testing {
namespace {

constexpr const char* kText = "E E";
constexpr int kTextLength = 3;

class OutputRemovedTest : public ::testing::TestWithParam<int> {
protected:
    test::TempDir folder_;
};

// The pump runs window code between characters; here that code deletes the output file.
// The job keys on into the unlinked file and fails only when it opens the path again.
TEST_P(OutputRemovedTest, ReopenFailsWithFileNotFound) {
    const int remove_at_call = GetParam();
    const std::string text_path = folder_.File("letter.txt");
    const std::string output = folder_.File("letter.wav");
    test::WriteFileBytes(text_path, kText);
    int pump_calls = 0;
    const auto pump = [&] {
        if (++pump_calls == remove_at_call) {
            std::filesystem::remove(output);
        }
    };

    try {
        RenderTextFile(text_path, output, GeneratorSettings{}, pump, [](std::int32_t) {});
        FAIL() << "the job finished without its output file";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), kErrorFileNotFound);
        EXPECT_STREQ(error.what(), "Datei nicht gefunden");
    }
    EXPECT_EQ(pump_calls, 2 * kTextLength);
    EXPECT_FALSE(std::filesystem::exists(output)) << "the reopen must not create the file";
}

INSTANTIATE_TEST_SUITE_P(CountingAndKeyingPass, OutputRemovedTest,
                         ::testing::Values(1, kTextLength + 1, 2 * kTextLength),
                         [](const auto& test) {
                             return "AtPumpCall" + std::to_string(test.param);
                         });

// Its first read comes before the output is begun, so a file already at the output's path
// stays as it was.
TEST(TextIsDirectoryTest, FirstReadFailsWithAccessDeniedAndLeavesTheOutputUntouched) {
    const test::TempDir folder;
    const std::string directory = folder.File("notes.txt");
    std::filesystem::create_directory(directory);
    const std::string output = folder.File("notes.wav");
    test::WriteFileBytes(output, "a finished file");
    const GeneratorSettings settings;
    int pump_calls = 0;

    try {
        RenderTextFile(
            directory, output, settings, [&] { ++pump_calls; }, [](std::int32_t) {});
        FAIL() << "a directory was keyed as a text";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), kErrorAccessDenied);
        EXPECT_STREQ(error.what(), "Dateizugriff verweigert");
    }
    EXPECT_EQ(pump_calls, 0);
    EXPECT_EQ(test::ReadFileBytes(output), "a finished file");
}

}  // namespace
}  // namespace tolvek::testing
