// The window started where no display can be reached (none named, an X display without a
// server, a Wayland socket that is not there) says so in German on stderr, naming what it
// tried, and exits with 1, before the toolkit aborts over it.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "program_on_desktop.h"

extern char** environ;

namespace tolvek::test {
namespace {

struct Outcome {
    int status = -1;
    std::string error;
};

// Runs the program with the environment of the tests, display variables removed, plus env.
Outcome RunWithout(const std::map<std::string, std::string>& env, const std::string& folder) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
            name != "XDG_RUNTIME_DIR" && name != "XDG_SESSION_TYPE" && env.count(name) == 0) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : env) {
        entries.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        char* const argv[] = {const_cast<char*>(TOLVEK_PROGRAM_PATH), nullptr};
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome outcome;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        outcome.error.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return outcome;
}

class NoDisplay : public ::testing::Test {
protected:
    // Nothing listens there: a display number far beyond those a test server takes.
    const std::string stale_display_ = ":917";
    TempDir folder_;
};

TEST_F(NoDisplay, NoneNamedIsSaidInGermanAndExitsWithOne) {
    const Outcome outcome = RunWithout({}, folder_.path().string());
    EXPECT_EQ(outcome.status, 1) << outcome.error;
    EXPECT_NE(outcome.error.find("Keine Anzeige erreichbar"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("DISPLAY"), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.error.find("Reinstalling"), std::string::npos) << outcome.error;
}

TEST_F(NoDisplay, AStaleXDisplayIsNamed) {
    const Outcome outcome = RunWithout({{"DISPLAY", stale_display_}}, folder_.path().string());
    EXPECT_EQ(outcome.status, 1) << outcome.error;
    EXPECT_NE(outcome.error.find("Keine Anzeige erreichbar"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("DISPLAY=" + stale_display_), std::string::npos) << outcome.error;
}

TEST_F(NoDisplay, AStaleWaylandSocketIsNamed) {
    const std::string runtime = folder_.File("runtime");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    const Outcome outcome = RunWithout(
        {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wayland-7"}}, folder_.path().string());
    EXPECT_EQ(outcome.status, 1) << outcome.error;
    EXPECT_NE(outcome.error.find("Keine Anzeige erreichbar"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find(runtime + "/wayland-7"), std::string::npos) << outcome.error;
}

TEST_F(NoDisplay, AStaleXDisplayNamedWithTheXPlatformIsNamed) {
    const Outcome outcome = RunWithout({{"DISPLAY", stale_display_}, {"QT_QPA_PLATFORM", "xcb"}},
                                       folder_.path().string());
    EXPECT_EQ(outcome.status, 1) << outcome.error;
    EXPECT_NE(outcome.error.find("DISPLAY=" + stale_display_), std::string::npos) << outcome.error;
}

}  // namespace
}  // namespace tolvek::test
