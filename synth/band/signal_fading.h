#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "synth/random/xoshiro256.h"

namespace tolvek {

// The slow fading of a signal on its way through the ionosphere: its level wanders between
// full and depth_db below it and back, once a cycle. Each cycle lasts the period times a
// random factor from 0.7 to 1.3, and the first begins at a random point of its own. Within a
// cycle the loss in dB follows 16 u² (1 - u)² of the cycle's fraction u, which is flat at
// both ends, so a cycle's new length joins without a bend; the gain is computed every
// kKnotSamples samples and drawn straight between, far finer than any element. Only
// additions, multiplications and the reproducible exp: a seed fades alike everywhere.
class SignalFading {
public:
    static constexpr std::int32_t kKnotSamples = 128;

    SignalFading(long double depth_db, long double period_seconds, std::int32_t sample_rate,
                 std::uint64_t seed);

    // Multiplies each value by the fading's gain at its sample.
    void Apply(std::span<double> values);
    // Moves on by count samples, as Apply on as many would: the gain at a sample depends on
    // its place alone, not on the blocks it came in.
    void Skip(std::int64_t count);

private:
    // The gain at the next knot, the cycle moved on by one knot.
    double NextKnotGain();
    // Makes the gains of the next kBatchKnots knots: their exps, each independent of the
    // others, then run side by side.
    void MakeKnotGains();
    // A factor from 0.7 to 1.3 for a cycle's length.
    double CycleFactor();

    static constexpr std::size_t kBatchKnots = 32;

    Xoshiro256 bits_;
    double depth_nepers_;  // the depth as a natural logarithm of the amplitude
    double cycle_step_;    // the cycle's fraction a knot moves at the period itself
    double step_ = 0;
    double fraction_ = 0;
    std::array<double, kBatchKnots> knot_gains_{};
    std::size_t next_knot_ = kBatchKnots;
    double knot_gain_ = 1;  // at the knot where the current stretch begins
    double next_gain_ = 1;
    double gain_slope_ = 0;
    std::int32_t offset_ = kKnotSamples;  // into the current stretch
};

}  // namespace tolvek
