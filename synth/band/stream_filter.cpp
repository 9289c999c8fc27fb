#include "synth/band/stream_filter.h"

#include <algorithm>
#include <cmath>

namespace tolvek {

namespace {

constexpr std::int64_t kSettleStride = 64;
constexpr double kRestLevel = 0x1p-60;

}  // namespace

StreamFilter::StreamFilter(const BandFilter& design) {
    const std::array<BandFilter::Shape, 2> shapes = design.Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        sections_[i] = {static_cast<double>(shapes[i].gain), static_cast<double>(shapes[i].a1),
                        static_cast<double>(shapes[i].a2)};
    }
}

void StreamFilter::Run(std::span<double> samples) {
    while (!samples.empty()) {
        const auto to_stride = static_cast<std::size_t>(kSettleStride - count_ % kSettleStride);
        const std::size_t n = std::min(samples.size(), to_stride);
        Filter(samples.first(n));
        count_ += static_cast<std::int64_t>(n);
        if (count_ % kSettleStride == 0) {
            SettleIfQuiet();
        }
        samples = samples.subspan(n);
    }
}

void StreamFilter::Filter(std::span<double> samples) {
    const Section a = sections_[0];
    const Section b = sections_[1];
    State s = state_;
    for (double& sample : samples) {
        // w = gain (x - x2) - a1 w1 - a2 w2, with a2 w2 first: it is known a sample early.
        const double x = sample;
        const double w = (a.gain * (x - s.x2) - a.a2 * s.w2) - a.a1 * s.w1;
        const double y = (b.gain * (w - s.w2) - b.a2 * s.y2) - b.a1 * s.y1;
        s.x2 = s.x1;
        s.x1 = x;
        s.w2 = s.w1;
        s.w1 = w;
        s.y2 = s.y1;
        s.y1 = y;
        sample = y;
    }
    state_ = s;
}

void StreamFilter::SettleIfQuiet() noexcept {
    State& s = state_;
    const double largest = std::max({std::fabs(s.x1), std::fabs(s.x2), std::fabs(s.w1),
                                     std::fabs(s.w2), std::fabs(s.y1), std::fabs(s.y2)});
    if (largest < kRestLevel) {
        s = State{};
    }
}

bool StreamFilter::AtRest() const noexcept {
    const State& s = state_;
    return s.x1 == 0 && s.x2 == 0 && s.w1 == 0 && s.w2 == 0 && s.y1 == 0 && s.y2 == 0;
}

}  // namespace tolvek
