/*
 * Draws a status line over itself on a stdio stream. Show decides whether a redraw is due, and
 * Draw notes what it drew. Those notes drive the next decision, the blanks that cover a longer
 * line and the line end that the destructor adds.
 */
#include "cli/run/progress_bar.h"

#include "cli/messages/i18n.h"

#include <algorithm>
#include <string>

namespace tolvek::cli {

namespace {

constexpr int kBarWidth = 40;

// Seconds as a clock shows them: 0:07, 12:34, 1:02:03.
std::string ClockText(long long seconds) {
    if (seconds >= 3600) {
        return Format("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return Format("%lld:%02lld", seconds / 60, seconds % 60);
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out)
    : out_(out), start_(std::chrono::steady_clock::now()), last_draw_(start_) {}

ProgressBar::~ProgressBar() {
    // Still -1 when nothing was drawn, and then there is no line to end.
    if (last_percent_ >= 0) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

void ProgressBar::Show(std::int32_t percent, std::string_view label) {
    const auto now = std::chrono::steady_clock::now();
    if (percent != last_percent_ || label != last_label_ ||
        now - last_draw_ >= std::chrono::seconds(1)) {
        Draw(percent, label, now);
    }
}

void ProgressBar::Draw(std::int32_t percent, std::string_view label,
                       std::chrono::steady_clock::time_point now) {
    last_percent_ = percent;
    last_label_ = label;
    last_draw_ = now;
    // 33 percent gives 33 * 40 / 100 = 13 marks and 27 dots. The clamp keeps both string lengths
    // from going negative.
    const int filled = std::clamp(percent, 0, 100) * kBarWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    // Whole seconds: 30 of them at 25 percent leave 30 * 75 / 25 = 90, shown as 1:30.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    // The rest at the pace so far, once there is a pace to go by.
    const std::string left = percent > 0 && percent < 100
                                 ? ClockText(elapsed * (100 - percent) / percent)
                             : percent >= 100 ? ClockText(0)
                                              : std::string("--:--");
    std::string line =
        Format("[%s] %3d %%  %s  ", bar.c_str(), percent, ClockText(elapsed).c_str()) +
        Format(Tr("%s left"), left.c_str());
    if (!last_label_.empty()) {
        line += "  " + last_label_;
    }
    // Blanks over what is left of a longer line drawn before.
    const std::size_t blanks = last_width_ > line.size() ? last_width_ - line.size() : 0;
    // Noted without the blanks: after a line of 60, one of 50 gets 10 blanks and another of 50
    // gets none.
    last_width_ = line.size();
    std::fprintf(out_, "\r%s%s", line.c_str(), std::string(blanks, ' ').c_str());
    std::fflush(out_);
}

}  // namespace tolvek::cli
