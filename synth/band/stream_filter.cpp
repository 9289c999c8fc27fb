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

void StreamFilter::Run(std::span<Pair> samples) {
    while (!samples.empty()) {
        const auto to_stride = static_cast<std::size_t>(kSettleStride - count_ % kSettleStride);
        const std::size_t n = std::min(samples.size(), to_stride);
        Filter(samples.first(n));
        count_ += static_cast<std::int64_t>(n);
        if (count_ % kSettleStride == 0) {
            SettleQuietLanes();
        }
        samples = samples.subspan(n);
    }
}

void StreamFilter::Filter(std::span<Pair> samples) {
    const Section a = sections_[0];
    const Section b = sections_[1];
    State s = state_;
    for (Pair& pair : samples) {
        for (std::size_t lane = 0; lane < pair.size(); ++lane) {
            // w = gain (x - x2) - a1 w1 - a2 w2, with a2 w2 first: it is known a sample early.
            const double x = pair[lane];
            const double w = (a.gain * (x - s.x2[lane]) - a.a2 * s.w2[lane]) - a.a1 * s.w1[lane];
            const double y = (b.gain * (w - s.w2[lane]) - b.a2 * s.y2[lane]) - b.a1 * s.y1[lane];
            s.x2[lane] = s.x1[lane];
            s.x1[lane] = x;
            s.w2[lane] = s.w1[lane];
            s.w1[lane] = w;
            s.y2[lane] = s.y1[lane];
            s.y1[lane] = y;
            pair[lane] = y;
        }
    }
    state_ = s;
}

void StreamFilter::SettleQuietLanes() noexcept {
    State& s = state_;
    for (std::size_t lane = 0; lane < 2; ++lane) {
        const double largest =
            std::max({std::fabs(s.x1[lane]), std::fabs(s.x2[lane]), std::fabs(s.w1[lane]),
                      std::fabs(s.w2[lane]), std::fabs(s.y1[lane]), std::fabs(s.y2[lane])});
        // A lane already at rest is left alone: writing half of each pair would stall the
        // vector loads of the next block.
        if (largest < kRestLevel && largest != 0) {
            for (Pair* value : {&s.x1, &s.x2, &s.w1, &s.w2, &s.y1, &s.y2}) {
                (*value)[lane] = 0;
            }
        }
    }
}

bool StreamFilter::AtRest() const noexcept {
    const State& s = state_;
    const auto zero = [](const Pair& p) { return p[0] == 0 && p[1] == 0; };
    return zero(s.x1) && zero(s.x2) && zero(s.w1) && zero(s.w2) && zero(s.y1) && zero(s.y2);
}

}  // namespace tolvek
