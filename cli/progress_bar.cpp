/*
 * Draws a progress line that overwrites itself by starting with a carriage return. Show drops
 * calls that would change nothing, but lets one through after a second so that the elapsed time
 * moves on. Draw keeps what it drew for that comparison.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <string>

namespace tolvek::cli {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::FILE* out)
    : out_(out), start_(std::chrono::steady_clock::now()), last_draw_(start_) {}

ProgressBar::~ProgressBar() {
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
    // Blanks over what is left of a longer label drawn before.
    const std::size_t blanks =
        last_label_.size() > label.size() ? last_label_.size() - label.size() : 0;
    last_percent_ = percent;
    // Must follow the count of blanks, which needs the old label: after "lesson", "end" leaves 6 -
    // 3 = 3 cells to blank.
    last_label_ = label;
    last_draw_ = now;
    // 99 percent fills 99 * 40 / 100 = 39 cells, so only 100 fills the bar. The clamp keeps both
    // string lengths from going negative.
    const int filled = std::clamp(percent, 0, 100) * kBarWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    // 125 seconds show as 2:05.
    std::fprintf(out_, "\r[%s] %3d %%  %lld:%02lld", bar.c_str(), percent,
                 static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    if (!last_label_.empty() || blanks > 0) {
        std::fprintf(out_, "  %s%s", last_label_.c_str(), std::string(blanks, ' ').c_str());
    }
    std::fflush(out_);
}

}  // namespace tolvek::cli
