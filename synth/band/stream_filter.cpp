/*
 * Copies a band filter's design into the double-precision sections that Run works with, and tells
 * when the filter's remembered samples are all zero.
 */
#include "synth/band/stream_filter.h"

namespace tolvek {

StreamFilter::StreamFilter(const BandFilter& design) {
    const std::array<BandFilter::Shape, 2> shapes = design.Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        sections_[i] = {static_cast<double>(shapes[i].gain), static_cast<double>(shapes[i].a1),
                        static_cast<double>(shapes[i].a2)};
    }
}

// Comparing exactly with 0 suffices, since SettleIfQuiet stores true zeros.
bool StreamFilter::AtRest() const noexcept {
    const State& s = state_;
    return s.x1 == 0 && s.x2 == 0 && s.w1 == 0 && s.w2 == 0 && s.y1 == 0 && s.y2 == 0;
}

}  // namespace tolvek
