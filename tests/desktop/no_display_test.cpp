// The window started where no display can be reached (none named, an X display without a
// server, a Wayland socket that is not there, a platform Qt has no plugin for or cannot
// start, named in the environment or with Qt's own options) says so in German on stderr,
// naming what it tried, and exits with 1, where the toolkit would abort over it. A display
// named with Qt's -display option is where the window opens.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

struct Outcome {
    int status = -1;
    std::string error;
};

// Runs the program without the display settings of the tests, with env on top, and with
// arguments for Qt.
Outcome RunWithout(const std::map<std::string, std::string>& env, const std::string& folder,
                   const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> args{TOLVEK_PROGRAM_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const ProcessResult result =
        RunProcess({.args = args,
                    .environment = env,
                    .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                              "XDG_SESSION_TYPE"},
                    .folder = folder});
    return {result.exit_code >= 0 ? result.exit_code : 128 + result.signal, result.err};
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

// A socket file as a compositor that has gone leaves it: there, but nobody listens.
void LeaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// make run's last step follows the window's own check: where the window cannot open, here
// over a socket left by a compositor that has gone, the demo is keyed instead.
TEST_F(NoDisplay, MakeRunKeysTheDemoWhereTheWindowCannotOpen) {
    const std::string runtime = folder_.File("runtime");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    LeaveStaleSocket(runtime + "/wayland-7");
    const std::string demo = folder_.File("demo.wav");
    const ProcessResult result = RunProcess(
        {.args = {"make", "--no-print-directory", "-C", TOLVEK_SOURCE_FOLDER, "window",
                  std::string("BUILD=") + TOLVEK_BUILD_FOLDER, "DEMO_FILE=" + demo},
         .environment = {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wayland-7"}},
         .unset = {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "MAKEFLAGS", "MFLAGS"}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("kein Wayland-Compositor unter " + runtime + "/wayland-7"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("Keying a demo instead."), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::exists(demo)) << result.out << result.err;
}

struct UnusableCase {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    const char* said;  // how the message names what was tried
};

void PrintTo(const UnusableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnusablePlatform : public NoDisplay, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusablePlatform, IsSaidInGermanAndExitsWithOne) {
    const UnusableCase& c = GetParam();
    const Outcome outcome = RunWithout(c.environment, folder_.path().string(), c.arguments);
    EXPECT_EQ(outcome.status, 1) << outcome.error;
    EXPECT_NE(outcome.error.find("Keine Anzeige erreichbar ("), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find(c.said), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.error.find("Reinstalling"), std::string::npos) << outcome.error;
}

INSTANTIATE_TEST_SUITE_P(
    , UnusablePlatform,
    ::testing::Values(
        UnusableCase{"XPlatformOptionWithoutADisplay",
                     {"-platform", "xcb"},
                     {},
                     "DISPLAY ist nicht gesetzt"},
        UnusableCase{
            "XPlatformOptionWithTwoDashes", {"--platform", "xcb"}, {}, "DISPLAY ist nicht gesetzt"},
        UnusableCase{"StaleDisplayOption",
                     {"-display", ":917"},
                     {},
                     "kein X-Server antwortet auf -display :917"},
        UnusableCase{"DisplayOptionOverTheEnvironment",
                     {"--display", ":917"},
                     {{"DISPLAY", ":918"}, {"QT_QPA_PLATFORM", "xcb"}},
                     "kein X-Server antwortet auf -display :917)"},
        UnusableCase{"UnknownPlatformInTheEnvironment",
                     {},
                     {{"QT_QPA_PLATFORM", "foo"}},
                     "Qt hat keine Plattform „foo“"},
        UnusableCase{"UnknownPlatformOptionOverTheEnvironment",
                     {"-platform", "foo"},
                     {{"QT_QPA_PLATFORM", "offscreen"}},
                     "Qt hat keine Plattform „foo“"},
        UnusableCase{"UnknownPlatformsInAList",
                     {},
                     {{"QT_QPA_PLATFORM", "foo;xcb"}},
                     "Qt hat keine Plattform „foo“, nur "},
        UnusableCase{"APlatformWithoutAScreen",
                     {},
                     {{"QT_QPA_PLATFORM", "linuxfb:fb=/nonexistent"}},
                     "die Plattform „linuxfb“ hat keinen Bildschirm"},
        UnusableCase{"APlatformThatCannotStart",
                     {"-platformpluginpath", TOLVEK_BROKEN_PLATFORM_FOLDER, "-platform", "broken"},
                     {},
                     "Qt kann keine der genannten Plattformen starten"}),
    [](const auto& test) { return std::string(test.param.name); });

// The X display named with -display, where DISPLAY names none: with no platform named, and
// with the X platform named.
TEST(DisplayOption, OpensTheWindowOnTheDisplayItNames) {
    if (!MissingDesktopPrograms().empty()) {
        GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xprop and xwininfo";
    }
    const DesktopSession session(800, 600);
    for (const bool platform_named : {false, true}) {
        SCOPED_TRACE(platform_named ? "-platform xcb" : "no platform named");
        Command program = session.OnDisplay({TOLVEK_PROGRAM_PATH});
        const std::string display = program.environment.at("DISPLAY");
        program.environment.clear();
        program.unset.insert(program.unset.end(), {"DISPLAY", "QT_QPA_PLATFORM"});
        program.args.insert(program.args.end(), {"-display", display});
        if (platform_named) {
            program.args.insert(program.args.end(), {"-platform", "xcb"});
        }
        const TempDir folder;
        program.folder = folder.path().string();
        ChildProcess window(program);
        EXPECT_TRUE(session.WaitForWindow("Tolvek", kPatience)) << "the window did not open";
        EXPECT_FALSE(window.WaitFor(std::chrono::milliseconds(0))) << "the program ended";
    }
}

}  // namespace
}  // namespace tolvek::test
