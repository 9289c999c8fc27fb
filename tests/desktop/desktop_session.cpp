/*
 * Gives a test its own X server and window manager, and works the windows on it through
 * command-line tools whose printed text is parsed. The constructor must learn the display number
 * before anything else can run, since OnDisplay puts it into the environment of each later
 * command. Window queries and input go through Run, and waiting is done by asking again in
 * WaitUntil until a deadline.
 */
#include "desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace tolvek::test {

namespace {

using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
    const char* const path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty entries in PATH are skipped, and an unset PATH finds nothing.
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Asked before the clock is looked at, so a timeout of zero still gets one try. A slow
        // condition can carry the wait past the deadline.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
}

std::vector<std::string> MissingPrograms(const std::vector<std::string>& programs) {
    std::vector<std::string> missing;
    for (const std::string& program : programs) {
        if (!OnPath(program)) {
            missing.push_back(program);
        }
    }
    return missing;
}

std::vector<std::string> MissingDesktopPrograms() {
    return MissingPrograms({"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"});
}

DesktopSession::DesktopSession(int width, int height) {
    int fds[2];
    // Close-on-exec keeps the pipe's ends out of other child processes; keep_fd below names the
    // one end that Xvfb needs.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    // Xvfb picks a free display itself and writes its number into the pipe when it is ready.
    server_ = std::make_unique<ChildProcess>(
        Command{.args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                         "tcp", "-noreset"},
                .keep_fd = fds[1],
                .capture = false});
    ::close(fds[1]);
    // This process has closed its own writing end by now, so if Xvfb dies the read meets the end
    // of the pipe instead of waiting out the timeout.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    // The 30 seconds apply to each byte, not to the whole number. A newline, the end of the pipe,
    // a timeout or an error ends the loop.
    while (::poll(&ready, 1, 30000) == 1) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    // The number 99 becomes ":99". OnDisplay reads display_, so it has to be set before openbox is
    // started.
    display_ = ":" + number;
    Command window_manager = OnDisplay({"openbox"});
    window_manager.capture = false;
    window_manager_ = std::make_unique<ChildProcess>(window_manager);
    // A started openbox is not yet a ready one. Window managers set this property on the root
    // window once they are in charge, and xprop then prints a window id for it.
    if (!WaitUntil(
            [this] {
                return Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                       std::string::npos;
            },
            30s)) {
        throw std::runtime_error("openbox did not start");
    }
}

DesktopSession::~DesktopSession() {
    // The window manager is a client of the server, so it ends first.
    window_manager_.reset();
    server_.reset();
}

Command DesktopSession::OnDisplay(std::vector<std::string> args) const {
    // Qt is held to X even when the tests run in a Wayland session, and a scale factor from
    // outside would shift the positions that Click aims at.
    return {.args = std::move(args),
            .environment = {{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}},
            .unset = {"QT_SCALE_FACTOR", "WAYLAND_DISPLAY"}};
}

std::string DesktopSession::Run(const std::vector<std::string>& args) const {
    // Exit code and stderr are dropped here, so callers notice a failed tool only by the text
    // missing from its output.
    return RunProcess(OnDisplay(args)).out;
}

std::unique_ptr<ChildProcess> DesktopSession::StartProgram(
    const std::string& folder, const std::map<std::string, std::string>& extra) const {
    Command program = OnDisplay({TOLVEK_PROGRAM_PATH});
    program.folder = folder;
    for (const auto& [name, value] : extra) {
        // Assignment lets extra replace a value set by OnDisplay, such as QT_QPA_PLATFORM.
        program.environment[name] = value;
    }
    return std::make_unique<ChildProcess>(program);
}

std::vector<XWindow> DesktopSession::VisibleWindows() const {
    std::vector<XWindow> windows;
    std::istringstream ids(Run({"xdotool", "search", "--onlyvisible", "--class", "tolvek"}));
    std::string id;
    while (ids >> id) {
        // Each name takes another xdotool call, so the list is not a snapshot of one moment. The
        // newline is cut off below because names are compared whole.
        std::string name = Run({"xdotool", "getwindowname", id});
        if (!name.empty() && name.back() == '\n') {
            name.pop_back();
        }
        windows.push_back({id, name});
    }
    return windows;
}

std::optional<XWindow> DesktopSession::WaitForWindow(const std::string& name,
                                                     std::chrono::milliseconds timeout) const {
    // Stays empty when the time runs out, which is how the caller sees the failure.
    std::optional<XWindow> found;
    WaitUntil(
        [&] {
            for (const XWindow& window : VisibleWindows()) {
                if (window.name == name) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

bool DesktopSession::WaitUntilGone(const std::string& name,
                                   std::chrono::milliseconds timeout) const {
    // Also true at once for a window that has not appeared yet, so wait for it to open before
    // waiting for it to go.
    return WaitUntil(
        [&] {
            for (const XWindow& window : VisibleWindows()) {
                if (window.name == name) {
                    return false;
                }
            }
            return true;
        },
        timeout);
}

ClientArea DesktopSession::Area(const XWindow& window) const {
    // The labels are matched with their capitals, so the "Border width:" line is not taken for
    // "Width:". A value whose line is absent stays 0.
    const std::pair<const char*, int ClientArea::*> fields[] = {
        {"Absolute upper-left X:", &ClientArea::x},
        {"Absolute upper-left Y:", &ClientArea::y},
        {"Width:", &ClientArea::width},
        {"Height:", &ClientArea::height},
    };
    ClientArea area;
    std::istringstream lines(Run({"xwininfo", "-id", window.id}));
    std::string line;
    while (std::getline(lines, line)) {
        for (const auto& [label, field] : fields) {
            const std::size_t at = line.find(label);
            if (at != std::string::npos) {
                // stoi skips the spaces after the label: "Width: 800" gives 800.
                area.*field = std::stoi(line.substr(at + std::string(label).size()));
            }
        }
    }
    return area;
}

ClientArea DesktopSession::FrameArea(const XWindow& window) const {
    const std::string label = "Parent window id:";
    std::istringstream lines(Run({"xwininfo", "-tree", "-id", window.id}));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(label);
        if (at != std::string::npos) {
            std::istringstream rest(line.substr(at + label.size()));
            XWindow parent;
            // Only the id is taken, up to the next space; Area needs no name.
            rest >> parent.id;
            return Area(parent);
        }
    }
    return {};
}

void DesktopSession::Key(const std::string& keys) const {
    // No window is named, so the keys go to whichever one has the focus.
    Run({"xdotool", "key", keys});
}

void DesktopSession::Type(const std::string& text) const {
    // With 40 ms between keys, 25 characters take about a second.
    Run({"xdotool", "type", "--delay", "40", text});
}

void DesktopSession::Click(const XWindow& window, int x, int y) const {
    // Move and click share one xdotool call, so they happen in this order. The click lands on
    // whatever is on top at that point, a popup included.
    Run({"xdotool", "mousemove", "--window", window.id, std::to_string(x), std::to_string(y),
         "click", "1"});
}

}  // namespace tolvek::test
