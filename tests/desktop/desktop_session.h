#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace tolvek::test {

// Waits until condition holds, asking every 50 ms; false once timeout has passed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Those of programs that this machine lacks, for a skip's reason.
std::vector<std::string> MissingPrograms(const std::vector<std::string>& programs);
// The programs these tests need that this machine lacks.
std::vector<std::string> MissingDesktopPrograms();

// An X window as xdotool names it.
struct XWindow {
    std::string id;
    std::string name;
};

// A window's client area on the screen, as xwininfo gives it.
struct ClientArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// A virtual X server of the given size with openbox running on it. Made and ended by each
// test, so that no server outlives its test.
class DesktopSession {
public:
    DesktopSession(int width, int height);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // args to run on this display, with the environment a program there gets.
    Command OnDisplay(std::vector<std::string> args) const;

    // Runs a tool (xdotool, xprop) on this display and gives its standard output.
    std::string Run(const std::vector<std::string>& args) const;

    // Starts the real program in folder, with extra environment variables.
    std::unique_ptr<ChildProcess> StartProgram(
        const std::string& folder, const std::map<std::string, std::string>& extra = {}) const;

    // The program's windows that are on the screen, popups included.
    std::vector<XWindow> VisibleWindows() const;
    // The visible window of that exact name, waiting for it at most timeout.
    std::optional<XWindow> WaitForWindow(const std::string& name,
                                         std::chrono::milliseconds timeout) const;
    bool WaitUntilGone(const std::string& name, std::chrono::milliseconds timeout) const;

    ClientArea Area(const XWindow& window) const;
    // The window manager's frame around the window, title bar included: the window's parent.
    ClientArea FrameArea(const XWindow& window) const;

    void Key(const std::string& keys) const;
    void Type(const std::string& text) const;
    // Clicks at x, y inside the window's client area.
    void Click(const XWindow& window, int x, int y) const;

private:
    std::string display_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> window_manager_;
};

}  // namespace tolvek::test
