// The window started where no display can be reached (none named, an X display without a
// server, a Wayland socket that is not there) says so in German on stderr, naming what it
// tried, and exits with 1, before the toolkit aborts over it.

#include <sys/stat.h>

#include <map>
#include <string>

#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

struct Outcome {
    int status = -1;
    std::string error;
};

// Runs the program without the display settings of the tests, with env on top.
Outcome RunWithout(const std::map<std::string, std::string>& env, const std::string& folder) {
    const ProcessResult result =
        RunProcess({.args = {TOLVEK_PROGRAM_PATH},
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

}  // namespace
}  // namespace tolvek::test
