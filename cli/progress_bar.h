#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace tolvek::cli {

// A one-line progress bar with the percentage and the elapsed time, redrawn in place
// when the percentage changes or a second has passed.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* out);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    void Show(std::int32_t percent);

private:
    void Draw(std::int32_t percent, std::chrono::steady_clock::time_point now);

    std::FILE* out_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_draw_;
    std::int32_t last_percent_ = -1;
};

}  // namespace tolvek::cli
