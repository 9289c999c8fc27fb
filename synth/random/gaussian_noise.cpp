#include "synth/random/gaussian_noise.h"

#include "synth/random/reproducible_math.h"

namespace tolvek {

double GaussianNoise::Outside(std::size_t layer, double x) {
    for (;;) {
        if (layer == 0) {
            // Marsaglia's tail beyond r: t = -ln(u1) / r, taken where -2 ln(u2) > t^2.
            constexpr double r = NormalZiggurat::kTailStart;
            double t = 0;
            double e = 0;
            do {
                t = -ReproducibleLog(Positive()) / r;
                e = -ReproducibleLog(Positive());
            } while (e + e < t * t);
            return x < 0 ? -(r + t) : r + t;
        }
        // A height in the layer's wedge, taken where it lies under the curve.
        const double height =
            table_.f[layer] + (table_.f[layer + 1] - table_.f[layer]) * Positive();
        if (height < ReproducibleExp(-0.5 * (x * x))) {
            return x;
        }
        const std::uint64_t draw = bits_();
        layer = draw & (NormalZiggurat::kLayers - 1);
        x = Signed(draw) * table_.x[layer];
        if (std::fabs(x) < table_.x[layer + 1]) {
            return x;
        }
    }
}

}  // namespace tolvek
