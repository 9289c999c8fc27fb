#include "synth/band/signal_fading.h"

#include <cmath>

#include "synth/band/reproducible_math.h"

namespace tolvek {

namespace {

// A value in [0, 1) from the top 53 bits of a draw.
double UnitOf(std::uint64_t draw) {
    return static_cast<double>(draw >> 11) * 0x1p-53;
}

}  // namespace

SignalFading::SignalFading(long double depth_db, long double period_seconds,
                           std::int32_t sample_rate, std::uint64_t seed)
    : bits_(seed),
      depth_nepers_(static_cast<double>(depth_db * std::log(10.0L) / 20.0L)),
      cycle_step_(static_cast<double>(kKnotSamples / (period_seconds * sample_rate))) {
    fraction_ = UnitOf(bits_());
    step_ = cycle_step_ / CycleFactor();
    gain_ = NextKnotGain();
}

double SignalFading::CycleFactor() {
    return 0.7 + 0.6 * UnitOf(bits_());
}

double SignalFading::NextKnotGain() {
    const double u = fraction_;
    const double bell = 4.0 * u * (1.0 - u);
    fraction_ += step_;
    if (fraction_ >= 1.0) {
        fraction_ -= 1.0;
        step_ = cycle_step_ / CycleFactor();
    }
    return ReproducibleExp(-depth_nepers_ * bell * bell);
}

void SignalFading::Apply(std::span<double> values) {
    for (double& value : values) {
        if (to_knot_ == 0) {
            const double next = NextKnotGain();
            gain_slope_ = (next - gain_) / kKnotSamples;
            to_knot_ = kKnotSamples;
        }
        value *= gain_;
        gain_ += gain_slope_;
        --to_knot_;
    }
}

}  // namespace tolvek
