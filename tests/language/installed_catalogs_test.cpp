#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// Installed as the Debian package is made, under a prefix of its own, tolvek-cli finds its
// catalogs in share/locale beside its bin folder, away from the build tree.
TEST(InstalledCatalogsTest, TheInstalledProgramFindsItsCatalogs) {
    const test::TempDir prefix;
    const test::ProcessResult install =
        test::RunProcess({.args = {TOLVEK_CMAKE, "--install", TOLVEK_BUILD_DIR, "--prefix",
                                   prefix.path().string()}});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    for (const char* language : {"de", "en"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(
            prefix.File(std::string("share/locale/") + language + "/LC_MESSAGES/tolvek-cli.mo")))
            << language;
    }
    const std::string program = prefix.File("bin/tolvek-cli");
    const test::ProcessResult german = test::RunProcess(
        {.args = {program, "string", "--tempo", "5", "E"}, .locale = test::kGermanLocale});
    EXPECT_EQ(
        german.err,
        "--tempo: 5 liegt nicht zwischen 10 und 500\nMit --help gibt es mehr Informationen.\n");
    const test::ProcessResult english = test::RunProcess(
        {.args = {program, "string", "--tempo", "5", "E"}, .locale = test::kEnglishLocale});
    EXPECT_EQ(english.err,
              "--tempo: 5 is not between 10 and 500\nRun with --help for more information.\n");
}

}  // namespace
}  // namespace tolvek
