#include "synth/band/stream_filter.h"

#include <algorithm>
#include <cmath>

namespace tolvek {

namespace {

constexpr double kRestLevel = 0x1p-60;

}  // namespace

StreamFilter::StreamFilter(const BandFilter& design) {
    const std::array<BandFilter::Shape, 2> shapes = design.Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        sections_[i] = {static_cast<double>(shapes[i].gain), static_cast<double>(shapes[i].a1),
                        static_cast<double>(shapes[i].a2)};
    }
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
