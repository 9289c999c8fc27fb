#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "desktop_session.h"
#include "temp_dir.h"

namespace tolvek::test {

using namespace std::chrono_literals;

// Generous, for a loaded machine; a test waits this long only when it is about to fail.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// Places in the window's client area, from the layout.
struct Place {
    int x, y;
};
inline constexpr Place kTextInWave{32 + 16 + 60, 8 + 24 + 12};
inline constexpr Place kStringInWave{32 + 16 + 76, 120 + 72 + 12};
inline constexpr Place kSineTone{32 + 120 + 68, 240 + 184 + 12};

// The real program started in a fresh folder on its own X server with openbox; skipped
// with the reason where those programs are missing.
class ProgramOnDesktop : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    // Starts the program in start_folder, or in folder_ when it is empty.
    void Start(const std::map<std::string, std::string>& extra_environment,
               const std::string& start_folder = {}) {
        if (const auto missing = MissingDesktopPrograms(); !missing.empty()) {
            std::string names;
            for (const std::string& name : missing) {
                names += " " + name;
            }
            GTEST_SKIP() << "the desktop tests need Xvfb, openbox, xdotool, xprop and xwininfo; "
                            "missing:"
                         << names;
        }
        session_ = std::make_unique<DesktopSession>(1280, 1024);
        program_ = session_->StartProgram(
            start_folder.empty() ? folder_.path().string() : start_folder, extra_environment);
        const auto window = session_->WaitForWindow("Tolvek", kPatience);
        ASSERT_TRUE(window) << "the window did not appear";
        window_ = *window;
    }

    void TearDown() override {
        program_.reset();
        session_.reset();
    }

    // The one window besides the main window, such as a dialog or a box, once it shows.
    std::optional<XWindow> WaitForSecondWindow() const {
        std::optional<XWindow> second;
        WaitUntil(
            [&] {
                const auto windows = session_->VisibleWindows();
                second.reset();
                for (const XWindow& window : windows) {
                    if (window.id != window_.id) {
                        second = window;
                    }
                }
                return windows.size() == 2 && second;
            },
            kPatience);
        return second;
    }

    bool WaitUntilClosed(const XWindow& window) const {
        return WaitUntil(
            [&] {
                for (const XWindow& shown : session_->VisibleWindows()) {
                    if (shown.id == window.id) {
                        return false;
                    }
                }
                return true;
            },
            kPatience);
    }

    // Only the main window is on the screen: no dialog, box or popup.
    bool OnlyTheWindowIsShown() const {
        const auto windows = session_->VisibleWindows();
        return windows.size() == 1 && windows.front().id == window_.id;
    }

    TempDir folder_;
    std::unique_ptr<DesktopSession> session_;
    std::unique_ptr<ChildProcess> program_;
    XWindow window_;
};

}  // namespace tolvek::test
