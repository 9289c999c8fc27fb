// An output is compared, resolved, with every input before any work: a symbolic link named as
// one text's output (or part) that leads to another input would replace that input.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kText = "MY TEXT\n";
constexpr const char* kOther = "BBB\n";
constexpr const char* kWords = "CQ DE\n";

// A run whose output is a link to an input: its arguments, and the link and input in the
// message, from the folder's files in.txt (MY TEXT), b.txt and w.txt.
struct Case {
    const char* name;
    const char* link;    // made in the folder, leading to target
    const char* target;  // the input it leads to
    std::vector<std::string> args;
};

const Case kCases[] = {
    {"LinkAfterItsText", "b.wav", "in.txt", {"text", "b.txt", "in.txt"}},
    {"LinkBeforeItsText", "b.wav", "in.txt", {"text", "in.txt", "b.txt"}},
    {"LinkIntoTheOutputFolder",
     "b.mp3",
     "in.txt",
     {"text", "--format", "mp3", "--output-dir", ".", "in.txt", "b.txt"}},
    {"PartOfAnotherText",
     "b-02.mp3",
     "in.txt",
     {"text", "--chapter", "K", "--format", "mp3", "b.txt", "in.txt"}},
    {"PartOfItsOwnText",
     "b-01.ogg",
     "b.txt",
     {"text", "--chapter", "K", "--format", "ogg", "b.txt"}},
    {"WavPartOfAnotherText",
     "b-01.wav",
     "in.txt",
     {"text", "--split-minutes", "1", "in.txt", "b.txt"}},
    {"LessonOntoItsWordList",
     "l.mp3",
     "w.txt",
     {"practice", "--minutes", "1", "--words", "w.txt", "-o", "l.mp3"}},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LinkedInputsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LinkedInputsTest, AnOutputLinkedToAnInputIsAUsageErrorAndNoInputChanges) {
    const Case& c = GetParam();
    const test::TempDir folder;
    test::WriteFileBytes(folder.File("in.txt"), kText);
    test::WriteFileBytes(folder.File("b.txt"), kOther);
    test::WriteFileBytes(folder.File("w.txt"), kWords);
    fs::create_symlink(c.target, folder.File(c.link));
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), TOLVEK_CLI_PATH);
    const test::ProcessResult result = test::RunProcess(
        {.args = args, .locale = test::kEnglishLocale, .folder = folder.path().string()});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(std::string(c.link) + " is the input " + c.target +
                              ", which it would replace"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(test::ReadFileBytes(folder.File("in.txt")), kText);
    EXPECT_EQ(test::ReadFileBytes(folder.File("b.txt")), kOther);
    EXPECT_EQ(test::ReadFileBytes(folder.File("w.txt")), kWords);
    // Nothing was begun: only the test's own files stand in the folder.
    std::vector<std::string> names = {c.link, "b.txt", "in.txt", "w.txt"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(Runs, LinkedInputsTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The texts of the same run are keyed as before where no output leads to another's input, a
// link to a file that is no input included: it stays a link, and its file is replaced.
TEST(LinkedInputsPlainTest, ALinkToAFileThatIsNoInputIsWrittenThrough) {
    const test::TempDir folder;
    test::WriteFileBytes(folder.File("in.txt"), kText);
    test::WriteFileBytes(folder.File("b.txt"), kOther);
    test::WriteFileBytes(folder.File("old.wav"), "the file that was there before");
    fs::create_symlink("old.wav", folder.File("b.wav"));
    const test::ProcessResult result = test::RunProcess(
        {.args = {TOLVEK_CLI_PATH, "text", "b.txt", "in.txt"}, .folder = folder.path().string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(folder.File("b.wav")));
    EXPECT_TRUE(test::ReadFileBytes(folder.File("old.wav")).starts_with("RIFF"));
    EXPECT_EQ(test::ReadFileBytes(folder.File("in.txt")), kText);
}

}  // namespace
}  // namespace tolvek
