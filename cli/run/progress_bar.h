#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tolvek::cli {

// A one-line progress bar with the percentage, the time gone, the time left at the pace so
// far and a label (which file it is on), redrawn in place when the percentage or the label
// changes or a second has passed.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* out);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    void Show(std::int32_t percent, std::string_view label = {});

private:
    void Draw(std::int32_t percent, std::string_view label,
              std::chrono::steady_clock::time_point now);

    std::FILE* out_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_draw_;
    std::int32_t last_percent_ = -1;
    std::string last_label_;
    std::size_t last_width_ = 0;
};

}  // namespace tolvek::cli
