#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "synth/random/normal_ziggurat.h"
#include "synth/random/xoshiro256.h"

namespace tolvek {

// White noise of variance 1: Marsaglia and Tsang's ziggurat over xoshiro256++, with the layer
// and the position inside it from separate bits of a draw. One draw, a multiplication and a
// comparison give 98.5% of the values; the rest come from the layers' wedges and the tail,
// where the density and its logarithm are computed reproducibly. A seed gives the same noise
// on every machine: the draws are integer arithmetic, the fast path one exact conversion, a
// multiplication and a comparison of doubles, which IEEE 754 rounds alike everywhere.
class GaussianNoise {
public:
    explicit GaussianNoise(std::uint64_t seed) : bits_(seed), table_(TheNormalZiggurat()) {}

    // The next values of the noise, each times scale; the generator's state stays in
    // registers while it runs.
    void Fill(std::span<double> values, double scale) {
        Xoshiro256 bits = bits_;
        const double* const widths = table_.x.data();
        for (double& value : values) {
            const std::uint64_t draw = bits();
            const std::size_t layer = draw & (NormalZiggurat::kLayers - 1);
            const double x = Signed(draw) * widths[layer];
            if (std::fabs(x) < widths[layer + 1]) {
                value = scale * x;
                continue;
            }
            bits_ = bits;
            value = scale * Outside(layer, x);
            bits = bits_;
        }
        bits_ = bits;
    }

private:
    // A value in (-1, 1) from the top 53 bits of a draw, symmetric about 0 and never 0: an odd
    // multiple of 2^-53, exact in a double.
    static double Signed(std::uint64_t draw) {
        constexpr double kHalfStep = 0x1p-53;
        const auto top = static_cast<std::int64_t>(draw) >> 11;  // -2^52 to 2^52 - 1
        return static_cast<double>(2 * top + 1) * kHalfStep;
    }

    // A value in (0, 1] from the top 53 bits of the next draw; its logarithm is finite.
    double Positive() {
        constexpr double kStep = 0x1p-53;
        return static_cast<double>((bits_() >> 11) + 1) * kStep;
    }

    // x lies in the layer's wedge beyond the curve's part under it, or in the base beyond r.
    double Outside(std::size_t layer, double x);

    Xoshiro256 bits_;
    const NormalZiggurat& table_;
};

}  // namespace tolvek
