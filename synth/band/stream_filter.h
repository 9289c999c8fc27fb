#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
    void Run(std::span<double> samples) {
        Run(
            samples.size(), [&](std::size_t i) { return samples[i]; },
            [&](std::size_t i, double y) { samples[i] = y; });
    }

    // Filters input(i) for i = 0 to count - 1, handing each result to output(i, y) as it
    // comes: a caller's work on each sample runs beside the recursion, in the time that one
    // sample waits on the last.
    template <typename Input, typename Output>
    void Run(std::size_t count, Input input, Output output);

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

    // Sets a state that has died away to zero; inline, so that the state stays in registers.
    static void SettleIfQuiet(State& state) noexcept {
        const double largest =
            std::max({std::fabs(state.x1), std::fabs(state.x2), std::fabs(state.w1),
                      std::fabs(state.w2), std::fabs(state.y1), std::fabs(state.y2)});
        if (largest < kRestLevel) {
            state = State{};
        }
    }

    static constexpr double kRestLevel = 0x1p-60;

    static constexpr std::int64_t kSettleStride = 64;

    std::array<Section, 2> sections_;
    State state_;
    std::int64_t count_ = 0;
};

template <typename Input, typename Output>
void StreamFilter::Run(std::size_t count, Input input, Output output) {
    const Section a = sections_[0];
    const Section b = sections_[1];
    std::size_t done = 0;
    while (done < count) {
        const auto to_stride = static_cast<std::size_t>(kSettleStride - count_ % kSettleStride);
        const std::size_t end = done + std::min(count - done, to_stride);
        State s = state_;
        for (std::size_t i = done; i < end; ++i) {
            // w = gain (x - x2) - a1 w1 - a2 w2, with a2 w2 first: it is known a sample early.
            const double x = input(i);
            const double w = (a.gain * (x - s.x2) - a.a2 * s.w2) - a.a1 * s.w1;
            const double y = (b.gain * (w - s.w2) - b.a2 * s.y2) - b.a1 * s.y1;
            s.x2 = s.x1;
            s.x1 = x;
            s.w2 = s.w1;
            s.w1 = w;
            s.y2 = s.y1;
            s.y1 = y;
            output(i, y);
        }
        count_ += static_cast<std::int64_t>(end - done);
        done = end;
        if (count_ % kSettleStride == 0) {
            SettleIfQuiet(s);
        }
        state_ = s;
    }
}

}  // namespace tolvek
