// A person drags the window partly off the screen, minimizes it and brings it back: it comes
// back where it was left. Keeping the window on the screen belongs to its first show.

#include <thread>

#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

class WindowPlace : public ProgramOnDesktop {
protected:
    std::pair<int, int> Corner() const {
        const ClientArea area = session_->Area(window_);
        return {area.x, area.y};
    }

    bool IsViewable() const {
        return session_->Run({"xwininfo", "-id", window_.id}).find("IsViewable") !=
               std::string::npos;
    }

    // Mapped, and inside a frame that holds all of it. Openbox maps a window it restores
    // inside a frame no taller than the title bar and grows that frame to the window's place,
    // moving the window with it; only a frame that holds the whole window has finished.
    bool IsWhollyShown() const {
        if (!IsViewable()) {
            return false;
        }
        const ClientArea area = session_->Area(window_);
        const ClientArea frame = session_->FrameArea(window_);
        return frame.x <= area.x && frame.y <= area.y &&
               frame.x + frame.width >= area.x + area.width &&
               frame.y + frame.height >= area.y + area.height;
    }
};

TEST_F(WindowPlace, StaysWhereThePersonLeftItAfterMinimizeAndRestore) {
    // The window's first show checks its place for two seconds; the person comes later.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return session_->Run({"xdotool", "getactivewindow"}) == window_.id + "\n";
        },
        kPatience));
    std::this_thread::sleep_for(3s);
    const auto [x, y] = Corner();
    // Grabs the title bar and drags it, in steps, so that the frame's corner ends near
    // 900, 700: most of the window beyond the screen's right and lower edges.
    const int grab_x = x + 150;
    const int grab_y = y - 8;
    const int to_x = grab_x + (900 - x);
    const int to_y = grab_y + (700 - y);
    session_->Run(
        {"xdotool", "mousemove", std::to_string(grab_x), std::to_string(grab_y), "mousedown", "1"});
    for (int step = 1; step <= 10; ++step) {
        session_->Run({"xdotool", "mousemove", std::to_string(grab_x + (to_x - grab_x) * step / 10),
                       std::to_string(grab_y + (to_y - grab_y) * step / 10)});
    }
    session_->Run({"xdotool", "mouseup", "1"});
    std::pair<int, int> moved;
    ASSERT_TRUE(WaitUntil(
        [&] {
            moved = Corner();
            return moved.first > 850 && moved.second > 650;
        },
        kPatience))
        << "the drag did not move the window: " << moved.first << "," << moved.second;
    ASSERT_FALSE(WaitUntil([&] { return Corner() != moved; }, 3s))
        << "the window did not stay where it was dragged";

    session_->Run({"xdotool", "windowminimize", window_.id});
    ASSERT_TRUE(WaitUntil([&] { return !IsViewable(); }, kPatience)) << "not minimized";
    session_->Run({"xdotool", "windowactivate", window_.id});
    ASSERT_TRUE(WaitUntil([&] { return IsWhollyShown(); }, kPatience)) << "not restored";
    std::pair<int, int> now;
    EXPECT_FALSE(WaitUntil(
        [&] {
            now = Corner();
            return now != moved;
        },
        3s))
        << "dragged to " << moved.first << "," << moved.second << ", back at " << now.first << ","
        << now.second;
}

}  // namespace
}  // namespace tolvek::test
