/*
 * Turns two uniform draws into two Gaussian values, returning one and keeping the other for the
 * next call.
 */
#include "synth/band/gaussian_noise.h"

#include <cmath>
#include <numbers>

namespace tolvek {

double GaussianNoise::Uniform() {
    constexpr double kStep = 0x1p-53;
    return (static_cast<double>(engine_() >> 11) + 0.5) * kStep;
}

double GaussianNoise::Next() {
    if (has_spare_) {
        has_spare_ = false;
        return spare_;
    }
    // The radius takes the first draw and the angle the second; swapping them changes a seed's
    // noise.
    const double radius = std::sqrt(-2.0 * std::log(Uniform()));
    const double angle = 2.0 * std::numbers::pi * Uniform();
    spare_ = radius * std::sin(angle);
    has_spare_ = true;
    return radius * std::cos(angle);
}

}  // namespace tolvek
