/*
 * Checks that the message for a usage error is built from the error's type and the parsed options,
 * not from the reader's own wording. Each case makes a small CLI11 app fail, replaces the error by
 * one of the same type with other words, and compares the text made from the app and that
 * replacement.
 */
#include "cli/messages/usage_error_text.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tolvek::cli {
namespace {

// The reader's finding for arguments, worded anew by the reader in words it never used: the
// message must come from the finding's type and the options the reader saw.
struct ReworderCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ReworderCase& c, std::ostream* os) {
    *os << c.name;
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
std::string NameOf(const ::testing::TestParamInfo<ReworderCase>& row) {
    return row.param.name;
}

class UsageErrorTextTest : public ::testing::TestWithParam<ReworderCase> {};

// The same finding as the reader's, of its type, in other words.
template <typename Finding>
bool Reworded(const CLI::Error& error, std::unique_ptr<CLI::Error>& reworded) {
    // On another type the pointer stays untouched, so calls can be chained with || until one
    // matches.
    if (dynamic_cast<const Finding*>(&error) == nullptr) {
        return false;
    }
    reworded = std::make_unique<Finding>("in words of a later reader",
                                         static_cast<CLI::ExitCodes>(error.get_exit_code()));
    return true;
}

TEST_P(UsageErrorTextTest, ComesFromTheTypeAndTheOptionsNotTheWording) {
    CLI::App app("tolvek-cli");
    app.require_subcommand(1);
    CLI::App* command = app.add_subcommand("string");
    std::string output;
    int tempo = 0;
    int wpm = 0;
    int center = 0;
    int bandwidth = 0;
    command->add_option("-o,--output", output)->required();
    CLI::Option* tempo_option = command->add_option("--tempo", tempo);
    command->add_option("--wpm", wpm)->excludes(tempo_option);
    CLI::Option* bandwidth_option = command->add_option("--bandwidth", bandwidth);
    command->add_option("--filter-center", center)->needs(bandwidth_option);

    std::vector<std::string> arguments = GetParam().arguments;
    // CLI11 takes a vector of arguments in reverse order, the first one at the back.
    std::reverse(arguments.begin(), arguments.end());
    std::unique_ptr<CLI::Error> reworded;
    try {
        app.parse(arguments);
        FAIL() << "the reader found nothing wrong";
    } catch (const CLI::Error& error) {
        // The assertion also guards the dereference below, as the pointer is still null when no
        // type matched.
        ASSERT_TRUE(Reworded<CLI::RequiredError>(error, reworded) ||
                    Reworded<CLI::ExcludesError>(error, reworded) ||
                    Reworded<CLI::RequiresError>(error, reworded))
            << error.get_name();
    }
    EXPECT_EQ(UsageErrorText(app, *reworded),
              GetParam().message + "\nRun with --help for more information.\n");
}

// The first two cases both raise a RequiredError, one for the command and one for --output, so the
// type alone cannot tell them apart. The last two pass -o so that the missing output is not what
// fails.
INSTANTIATE_TEST_SUITE_P(
    Findings, UsageErrorTextTest,
    ::testing::Values(
        ReworderCase{"NoCommand", {}, "A command is needed: string, sine, text, practice or play."},
        ReworderCase{"NoOutput", {"string"}, "--output is missing."},
        ReworderCase{"TempoAndWpm",
                     {"string", "-o", "a.wav", "--tempo", "3", "--wpm", "2"},
                     "--tempo and --wpm exclude each other"},
        ReworderCase{"CenterWithoutBandwidth",
                     {"string", "-o", "a.wav", "--filter-center", "500"},
                     "--filter-center needs --bandwidth too"}),
    NameOf);

}  // namespace
}  // namespace tolvek::cli
