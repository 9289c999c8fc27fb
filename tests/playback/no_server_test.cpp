/*
 * Runs the program against four places where no sound server answers and checks that each run
 * gives up by itself, with exit code 1, nothing on standard output and one line of error text in
 * the language of its locale. A table row gives the place, the arguments, the locale and the start
 * of the message. The test body turns the place into environment variables, and for the hanging
 * server also into a listening socket, before it starts the child. HOME and XDG_RUNTIME_DIR point
 * into a temporary folder, so a server in the session of whoever runs the tests stays out of the
 * way.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// A unix socket that takes connections into its queue and never answers them: a server that
// hangs.
class SilentSocket {
public:
    explicit SilentSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the last byte is never copied to, so the path stays
        // terminated. A path longer than the field would be cut, and the socket would then lie
        // elsewhere than the client looks.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        // Once the socket listens, the kernel completes connections without an accept, so the
        // client's connect succeeds and only its wait for a reply goes unanswered.
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    // The destructor closes the descriptor, so a copy would close it twice.
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    ~SilentSocket() { ::close(fd_); }

private:
    int fd_;
};

// Where the run looks for a server that is not there, in a folder of the test's own.
enum class Nowhere { kNoSocket, kNotASocket, kTheUsersOwn, kNeverAnswers };

struct NoServerCase {
    const char* name;
    Nowhere where;
    std::vector<std::string> args;
    std::string locale;
    std::string message;  // how the one line begins
};

void PrintTo(const NoServerCase& run, std::ostream* out) {
    *out << run.name;
}

constexpr const char* kGerman = "Kein Soundserver antwortet (";
constexpr const char* kEnglish = "No sound server answers (";

class NoServerTest : public ::testing::TestWithParam<NoServerCase> {};

TEST_P(NoServerTest, OneMessageAndExit1) {
    const NoServerCase& run = GetParam();
    const test::TempDir folder;
    const std::string socket = folder.File("native");
    std::map<std::string, std::string> environment = {{"HOME", folder.path().string()},
                                                      {"XDG_RUNTIME_DIR", folder.path().string()}};
    std::vector<std::string> unset;
    // Declared outside the switch so that the socket goes on listening until the child, declared
    // later and destroyed earlier, is done. It stays empty in the other three cases.
    std::optional<SilentSocket> silent;
    switch (run.where) {
        case Nowhere::kNoSocket:
            environment["PULSE_SERVER"] = "unix:" + socket;
            break;
        case Nowhere::kNotASocket:
            // An empty regular file: the path exists, but connecting to it fails.
            test::WriteFileBytes(socket, "");
            environment["PULSE_SERVER"] = "unix:" + socket;
            break;
        case Nowhere::kTheUsersOwn:
            // A value inherited from the surrounding environment would name a server outright.
            // Without it the client looks in its default place, under XDG_RUNTIME_DIR.
            unset.push_back("PULSE_SERVER");
            break;
        case Nowhere::kNeverAnswers:
            silent.emplace(socket);
            environment["PULSE_SERVER"] = "unix:" + socket;
            break;
    }
    std::vector<std::string> args = run.args;
    args.insert(args.begin(), TOLVEK_CLI_PATH);
    test::ChildProcess child(
        {.args = args, .environment = environment, .unset = unset, .locale = run.locale});
    // Far beyond any answer's patience: a run that waits on has hung.
    const std::optional<test::ProcessResult> result =
        child.WaitFor(std::chrono::milliseconds(60'000));
    // Has to be an ASSERT, since the lines below dereference the result, which is empty after a
    // timeout.
    ASSERT_TRUE(result.has_value()) << "the run hangs";
    EXPECT_EQ(result->exit_code, 1);
    EXPECT_EQ(result->out, "");
    EXPECT_TRUE(result->err.starts_with(run.message)) << result->err;
    EXPECT_EQ(std::count(result->err.begin(), result->err.end(), '\n'), 1) << result->err;
    // No server was started in its place.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pulse" / "native"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, NoServerTest,
    ::testing::Values(
        NoServerCase{"NoSocket",
                     Nowhere::kNoSocket,
                     {"string", "--play", "E"},
                     test::kGermanLocale,
                     kGerman},
        NoServerCase{"NotASocket", Nowhere::kNotASocket, {"play"}, test::kEnglishLocale, kEnglish},
        NoServerCase{"TheUsersOwnIsNotThere",
                     Nowhere::kTheUsersOwn,
                     {"practice", "--play", "--koch", "2", "--minutes", "1"},
                     test::kGermanLocale,
                     kGerman},
        NoServerCase{"ServerNeverAnswers",
                     Nowhere::kNeverAnswers,
                     {"sine", "--play", "--seconds", "1"},
                     test::kEnglishLocale,
                     kEnglish}),
    [](const ::testing::TestParamInfo<NoServerCase>& row) { return row.param.name; });

}  // namespace
}  // namespace tolvek
