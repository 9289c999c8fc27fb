#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "synth/band/band_filter.h"

namespace tolvek {

// A BandFilter as the band stage runs it over blocks: the same two sections in double
// precision, in direct form I, ordered so that from one sample to the next each recursion
// waits on one product and one difference only.
//
// At every 64th sample of its count, a state that has died away below 2^-60 (of a sample's
// unit) is set to zero: far below what could change a 16-bit sample, far above the
// subnormal numbers, where arithmetic slows a hundredfold (between two checks a state shrinks
// at most by the 64th power of the smallest pole radius, above 0.4 for the bands that fit,
// so from 2^-60 to no less than about 2^-145). So after a tone the state comes exactly to
// rest, and silence into a filter at rest gives exact zeros, as Rest takes it.
class StreamFilter {
public:
    explicit StreamFilter(const BandFilter& design);

    // Filters the samples in place.
    void Run(std::span<double> samples);

    // Whether the state is zero: silence in gives silence out.
    bool AtRest() const noexcept;

    // As Run on count zeros, for a filter AtRest: it stays at rest.
    void Rest(std::int64_t count) noexcept { count_ += count; }

private:
    struct Section {
        double gain = 1;
        double a1 = 0;
        double a2 = 0;
    };

    // The last two inputs and the last two outputs of each section; the first section's
    // outputs are the second one's inputs.
    struct State {
        double x1 = 0;
        double x2 = 0;
        double w1 = 0;
        double w2 = 0;
        double y1 = 0;
        double y2 = 0;
    };

    void Filter(std::span<double> samples);
    void SettleIfQuiet() noexcept;

    std::array<Section, 2> sections_;
    State state_;
    std::int64_t count_ = 0;
};

}  // namespace tolvek
