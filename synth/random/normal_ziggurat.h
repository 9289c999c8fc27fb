#pragma once

#include <array>
#include <cstddef>

namespace tolvek {

// Marsaglia and Tsang's ziggurat for the standard normal density f(x) = exp(-x^2 / 2) (its
// scale left out): 256 layers of equal area under the curve's right half, each a rectangle
// from 0 to x[i] between the heights f[i] and f[i + 1]. Layer 0 is the base, of width
// x[0] = area / f(r), the rectangle below f(r) with the tail beyond x[1] = r counted in its
// area; x[256] = 0 at the top.
struct NormalZiggurat {
    static constexpr std::size_t kLayers = 256;
    // The tail's start and each layer's area for 256 layers, in 50-digit arithmetic.
    static constexpr double kTailStart = 3.654152885361009;
    static constexpr double kLayerArea = 4.928673233974655e-3;

    std::array<double, kLayers + 1> x{};
    std::array<double, kLayers + 1> f{};
};

// The table, made once from kTailStart and kLayerArea by the layers' own rule
// x[i + 1] = f^-1(f(x[i]) + area / x[i]), in reproducible arithmetic: the same bits on every
// machine, each within 3e-13 of the true value (the rounding grows towards the top, where
// the layers' areas still agree with each other to 1e-12).
const NormalZiggurat& TheNormalZiggurat();

}  // namespace tolvek
