// At QT_SCALE_FACTOR=2 the window's contents need about 1160 x 1120 pixels of a 1280 x 1024
// screen: the window scrolls them, so that the mouse reaches every control, "Quitt" at the
// lower right included.

#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

// The contents in pixels of the layout: "Quitt" is 121 x 25 at 448, 528, and the contents
// end 8 pixels below it.
constexpr int kQuittCentreX = 448 + 60;
constexpr int kQuittCentreAboveEnd = 8 + 12;

class ScaledReach : public ProgramOnDesktop {
protected:
    void SetUp() override { Start({{"QT_SCALE_FACTOR", "2"}}); }
};

TEST_F(ScaledReach, TheMouseScrollsDownToQuittAndClicksIt) {
    ASSERT_TRUE(WaitUntil(
        [&] {
            return session_->Run({"xdotool", "getactivewindow"}) == window_.id + "\n";
        },
        kPatience));
    ClientArea client;
    // Fitted to the screen first: the whole client area lies on it.
    ASSERT_TRUE(WaitUntil(
        [&] {
            client = session_->Area(window_);
            return client.y + client.height <= 1024 && client.height > 0;
        },
        kPatience));
    // The wheel over the window's background, left of the group boxes, scrolls to the end.
    session_->Run({"xdotool", "mousemove", std::to_string(client.x + 2 * 16),
                   std::to_string(client.y + 2 * 110)});
    session_->Run({"xdotool", "click", "--repeat", "30", "--delay", "30", "5"});
    const int bottom = client.y + client.height;
    session_->Run({"xdotool", "mousemove", std::to_string(client.x + 2 * kQuittCentreX),
                   std::to_string(bottom - 2 * kQuittCentreAboveEnd), "click", "1"});
    const auto status = program_->WaitFor(kPatience);
    ASSERT_TRUE(status) << "the click below the scrolled contents did not reach Quitt";
    EXPECT_EQ(status->exit_code, 0);
}

}  // namespace
}  // namespace tolvek::test
