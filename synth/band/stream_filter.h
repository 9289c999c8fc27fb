#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "synth/band/band_filter.h"

namespace tolvek {

// A BandFilter as the band stage runs it over blocks: the same two sections in double
// precision, in direct form I, ordered so that from one sample to the next each recursion
// waits on one product and one difference only. It filters two signals at once, the lanes of
// a pair (the tone and the noise), which g++ keeps in one vector register; each lane has its
// own state, and a lane's result does not depend on the other's.
//
// At every 64th sample of its count, a lane whose whole state has died away below 2^-60 (of a
// sample's unit) is set to zero: far below what could change a 16-bit sample, far above the
// subnormal numbers, where arithmetic slows a hundredfold (between two checks a state shrinks
// at most by the 64th power of the smallest pole radius, above 0.4 for the bands that fit,
// so from 2^-60 to no less than about 2^-145). So after a tone the state comes
// exactly to rest, and silence into a filter at rest gives exact zeros, as Rest takes it.
class StreamFilter {
public:
    using Pair = std::array<double, 2>;

    explicit StreamFilter(const BandFilter& design);

    // Filters both lanes of the samples in place.
    void Run(std::span<Pair> samples);

    // Whether both lanes' states are zero: silence in gives silence out.
    bool AtRest() const noexcept;

    // As Run on count pairs of zeros, for a filter AtRest: it stays at rest.
    void Rest(std::int64_t count) noexcept { count_ += count; }

private:
    struct Section {
        double gain = 1;
        double a1 = 0;
        double a2 = 0;
    };

    // The last two inputs and the last two outputs of each section, lane by lane; the first
    // section's outputs are the second one's inputs.
    struct State {
        Pair x1{};
        Pair x2{};
        Pair w1{};
        Pair w2{};
        Pair y1{};
        Pair y2{};
    };

    void Filter(std::span<Pair> samples);
    void SettleQuietLanes() noexcept;

    std::array<Section, 2> sections_;
    State state_;
    std::int64_t count_ = 0;
};

}  // namespace tolvek
