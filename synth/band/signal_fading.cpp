/*
 * Multiplies a signal by gains drawn in straight lines between knots. Knot gains come in batches
 * from a cycle position whose step is drawn anew for each cycle, and are handed out in order.
 * Sound and silence use up knots alike, so both keep to one course of fading.
 */
#include "synth/band/signal_fading.h"

#include <algorithm>
#include <cmath>

#include "synth/random/reproducible_math.h"

namespace tolvek {

namespace {

// A value in [0, 1) from the top 53 bits of a draw.
double UnitOf(std::uint64_t draw) {
    return static_cast<double>(draw >> 11) * 0x1p-53;
}

}  // namespace

// The depth turns from dB into nepers so that a plain exp gives the gain: 20 dB becomes about
// 2.303, and exp(-2.303) is about 0.1.
SignalFading::SignalFading(long double depth_db, long double period_seconds,
                           std::int32_t sample_rate, std::uint64_t seed)
    : bits_(seed),
      depth_nepers_(static_cast<double>(depth_db * std::log(10.0L) / 20.0L)),
      cycle_step_(static_cast<double>(kKnotSamples / (period_seconds * sample_rate))) {
    fraction_ = UnitOf(bits_());
    step_ = cycle_step_ / CycleFactor();
    // Last, because it fills the first batch from fraction_ and step_. The first stretch then
    // starts at this gain, as offset_ begins at a stretch's end.
    next_gain_ = NextKnotGain();
}

double SignalFading::CycleFactor() {
    return 0.7 + 0.6 * UnitOf(bits_());
}

void SignalFading::MakeKnotGains() {
    std::array<double, kBatchKnots> losses{};  // in nepers
    for (double& loss : losses) {
        const double u = fraction_;
        const double bell = 4.0 * u * (1.0 - u);
        fraction_ += step_;
        // The part past 1 carries over, so 1.02 begins the next cycle at 0.02.
        if (fraction_ >= 1.0) {
            fraction_ -= 1.0;
            step_ = cycle_step_ / CycleFactor();
        }
        // At u = 0.5 the bell is 1 and the loss is the full depth; at u = 0.25 it is 0.75, for
        // 0.5625 of the depth.
        loss = -depth_nepers_ * bell * bell;
    }
    for (std::size_t k = 0; k < kBatchKnots; ++k) {
        knot_gains_[k] = ReproducibleExp(losses[k]);
    }
    next_knot_ = 0;
}

double SignalFading::NextKnotGain() {
    if (next_knot_ == kBatchKnots) {
        MakeKnotGains();
    }
    return knot_gains_[next_knot_++];
}

void SignalFading::Apply(std::span<double> values) {
    while (!values.empty()) {
        if (offset_ == kKnotSamples) {
            knot_gain_ = next_gain_;
            next_gain_ = NextKnotGain();
            gain_slope_ = (next_gain_ - knot_gain_) / kKnotSamples;
            offset_ = 0;
        }
        const std::size_t n =
            std::min(values.size(), static_cast<std::size_t>(kKnotSamples - offset_));
        // Copies, so that the loop runs in vectors: the values cannot overwrite them.
        const double knot = knot_gain_;
        const double slope = gain_slope_;
        const std::int32_t offset = offset_;
        double* const v = values.data();
        for (std::size_t i = 0; i < n; ++i) {
            v[i] *= knot + slope * static_cast<double>(offset + static_cast<std::int32_t>(i));
        }
        offset_ += static_cast<std::int32_t>(n);
        values = values.subspan(n);
    }
}

void SignalFading::Skip(std::int64_t count) {
    while (count > 0) {
        if (offset_ == kKnotSamples) {
            knot_gain_ = next_gain_;
            // Skipped knots are still drawn, or the random factors of later cycles would fall at
            // other samples.
            next_gain_ = NextKnotGain();
            gain_slope_ = (next_gain_ - knot_gain_) / kKnotSamples;
            offset_ = 0;
        }
        const std::int64_t n = std::min<std::int64_t>(count, kKnotSamples - offset_);
        offset_ += static_cast<std::int32_t>(n);
        count -= n;
    }
}

}  // namespace tolvek
