#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "synth/band/band_filter.h"

namespace tolvek {

// A BandFilter as the band stage runs it over blocks, on kLanes signals side by side: the same
// two sections in double precision, in direct form I, ordered so that from one sample to the
// next each recursion waits on one product and one difference only, and the lanes' recursions
// wait in each other's shadow (two lanes cost hardly more than one).
//
// At every 64th sample of its count, a lane's state that has died away below 2^-60 (of a
// sample's unit) is set to zero: far below what could change a 16-bit sample, far above the
// subnormal numbers, where arithmetic slows a hundredfold (between two checks a state shrinks
// at most by the 64th power of the smallest pole radius, above 0.4 for the bands that fit,
// so from 2^-60 to no less than about 2^-145). So after a tone the state comes exactly to
// rest, and silence into a filter at rest gives exact zeros, as Rest takes it.
template <std::size_t kLanes>
class StreamFilter {
public:
    explicit StreamFilter(const BandFilter& design) {
        const std::array<BandFilter::Shape, 2> shapes = design.Shapes();
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            sections_[i] = {static_cast<double>(shapes[i].gain), static_cast<double>(shapes[i].a1),
                            static_cast<double>(shapes[i].a2)};
        }
    }

    // A value of each lane, side by side, so that the lanes' steps run as one vector step.
    using Lanes = std::array<double, kLanes>;

    // Filters the lanes' values in place.
    void Run(std::span<Lanes> samples) {
        Run(samples.size(), [&](std::size_t i) -> Lanes& { return samples[i]; });
    }

    // Filters the samples of a filter of one lane in place.
    void Run(std::span<double> samples) requires(kLanes == 1) {
        Run(samples.size(), [&](std::size_t i) { return std::span<double, 1>(&samples[i], 1); });
    }

    // Whether every lane's state is zero: silence in gives silence out.
    bool AtRest() const noexcept {
        const State& s = state_;
        const auto zero = [](const Lanes& v) {
            return std::all_of(v.begin(), v.end(), [](double x) { return x == 0; });
        };
        return zero(s.x1) && zero(s.x2) && zero(s.w1) && zero(s.w2) && zero(s.y1) && zero(s.y2);
    }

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
        Lanes x1{};
        Lanes x2{};
        Lanes w1{};
        Lanes w2{};
        Lanes y1{};
        Lanes y2{};
    };

    // Filters the values at(i) gives (each lane's value of sample i) in place.
    template <typename At>
    void Run(std::size_t count, At at);

    void SettleIfQuiet() noexcept {
        constexpr double kRestLevel = 0x1p-60;
        State& s = state_;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const double largest =
                std::max({std::fabs(s.x1[lane]), std::fabs(s.x2[lane]), std::fabs(s.w1[lane]),
                          std::fabs(s.w2[lane]), std::fabs(s.y1[lane]), std::fabs(s.y2[lane])});
            // A lane already at rest is left alone: writing a part of a vector would stall the
            // next vector load of it.
            if (largest < kRestLevel && largest != 0) {
                for (Lanes* value : {&s.x1, &s.x2, &s.w1, &s.w2, &s.y1, &s.y2}) {
                    (*value)[lane] = 0;
                }
            }
        }
    }

    static constexpr std::int64_t kSettleStride = 64;

    std::array<Section, 2> sections_;
    State state_;
    std::int64_t count_ = 0;
};

template <std::size_t kLanes>
template <typename At>
void StreamFilter<kLanes>::Run(std::size_t count, At at) {
    const Section a = sections_[0];
    const Section b = sections_[1];
    std::size_t done = 0;
    while (done < count) {
        const auto to_stride = static_cast<std::size_t>(kSettleStride - count_ % kSettleStride);
        const std::size_t end = done + std::min(count - done, to_stride);
        State s = state_;
        for (std::size_t i = done; i < end; ++i) {
            auto&& values = at(i);
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                // w = gain (x - x2) - a1 w1 - a2 w2, with a2 w2 first: it is known a sample early.
                const double x = values[lane];
                const double w =
                    (a.gain * (x - s.x2[lane]) - a.a2 * s.w2[lane]) - a.a1 * s.w1[lane];
                const double y =
                    (b.gain * (w - s.w2[lane]) - b.a2 * s.y2[lane]) - b.a1 * s.y1[lane];
                s.x2[lane] = s.x1[lane];
                s.x1[lane] = x;
                s.w2[lane] = s.w1[lane];
                s.w1[lane] = w;
                s.y2[lane] = s.y1[lane];
                s.y1[lane] = y;
                values[lane] = y;
            }
        }
        state_ = s;
        count_ += static_cast<std::int64_t>(end - done);
        done = end;
        if (count_ % kSettleStride == 0) {
            SettleIfQuiet();
        }
    }
}

}  // namespace tolvek
