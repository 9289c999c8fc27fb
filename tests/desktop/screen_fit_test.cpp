// With QT_SCALE_FACTOR=2 the window's 611 x 600 become 1222 x 1200 pixels, more than a
// 1280 x 1024 screen holds: it is moved and sized so that all of it, "Quitt" included, is
// on the screen.

#include <sstream>

#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

class ScaledWindow : public ProgramOnDesktop {
protected:
    void SetUp() override { Start({{"QT_SCALE_FACTOR", "2"}}); }

    // The client area's place and size on the screen, as xwininfo gives them.
    std::map<std::string, int> Geometry() const {
        const std::pair<const char*, const char*> fields[] = {
            {"X", "Absolute upper-left X:"},
            {"Y", "Absolute upper-left Y:"},
            {"WIDTH", "Width:"},
            {"HEIGHT", "Height:"},
        };
        std::map<std::string, int> values;
        std::istringstream lines(session_->Run({"xwininfo", "-id", window_.id}));
        std::string line;
        while (std::getline(lines, line)) {
            for (const auto& [key, label] : fields) {
                const std::size_t at = line.find(label);
                if (at != std::string::npos) {
                    values[key] = std::stoi(line.substr(at + std::string(label).size()));
                }
            }
        }
        return values;
    }

    // Left, right, top and bottom of the window manager's frame.
    std::vector<int> FrameExtents() const {
        std::string text = session_->Run({"xprop", "-id", window_.id, "_NET_FRAME_EXTENTS"});
        std::vector<int> extents;
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) {
            return {0, 0, 0, 0};
        }
        std::istringstream numbers(text.substr(equals + 1));
        std::string number;
        while (std::getline(numbers, number, ',')) {
            extents.push_back(std::stoi(number));
        }
        return extents;
    }
};

TEST_F(ScaledWindow, OpensWhollyOnTheScreen) {
    std::map<std::string, int> client;
    std::vector<int> frame;
    const bool fits = WaitUntil(
        [&] {
            client = Geometry();
            frame = FrameExtents();
            return frame.size() == 4 && client["X"] - frame[0] >= 0 &&
                   client["Y"] - frame[2] >= 0 &&
                   client["X"] + client["WIDTH"] + frame[1] <= 1280 &&
                   client["Y"] + client["HEIGHT"] + frame[3] <= 1024;
        },
        kPatience);
    EXPECT_TRUE(fits) << "client " << client["X"] << "," << client["Y"] << " " << client["WIDTH"]
                      << "x" << client["HEIGHT"];
    EXPECT_GE(client["HEIGHT"], 900) << "sized down more than the screen asks";
}

}  // namespace
}  // namespace tolvek::test
