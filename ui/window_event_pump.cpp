#include "ui/window_event_pump.h"

#include <QCoreApplication>
#include <algorithm>

namespace tolvek {

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(1);
// Clock reads this far apart keep the pump's delay within a fifth of the look interval.
constexpr auto kShortestReadGap = std::chrono::microseconds(50);
constexpr auto kLongestReadGap = std::chrono::microseconds(200);
// Small enough that a stride grown over calls that cost nothing (silent bytes of a text)
// cannot hold the window up for long once the calls become slow (keyed characters).
constexpr std::uint32_t kLongestStride = 64;

}  // namespace

void WindowEventPump::operator()() {
    if (calls_left_ > 0) {
        --calls_left_;
        return;
    }
    ReadClock();
}

void WindowEventPump::ReadClock() {
    const auto now = std::chrono::steady_clock::now();
    const auto gap = now - last_read_;
    if (gap < kShortestReadGap) {
        stride_ = std::min(stride_ * 2, kLongestStride);
    } else if (gap > kLongestReadGap) {
        stride_ = 1;
    }
    last_read_ = now;
    calls_left_ = stride_ - 1;
    if (now - last_look_ < kLookInterval) {
        return;
    }
    QCoreApplication::processEvents();
    last_look_ = std::chrono::steady_clock::now();
    last_read_ = last_look_;
}

}  // namespace tolvek
