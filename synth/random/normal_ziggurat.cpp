/*
 * Builds the ziggurat's table on the first call and hands out the same constant object ever after.
 */
#include "synth/random/normal_ziggurat.h"

#include <cmath>

#include "synth/random/reproducible_math.h"

namespace tolvek {

namespace {

double Density(double x) {
    return ReproducibleExp(-0.5 * (x * x));
}

// Correctly rounded, as IEEE 754 asks of every square root.
double InverseDensity(double y) {
    return std::sqrt(-2 * ReproducibleLog(y));
}

NormalZiggurat Made() {
    constexpr std::size_t n = NormalZiggurat::kLayers;
    constexpr double r = NormalZiggurat::kTailStart;
    constexpr double area = NormalZiggurat::kLayerArea;
    NormalZiggurat table;
    table.x[0] = area / Density(r);
    table.x[1] = r;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // Each width needs the one before it, so the order is fixed. The last pass sets x[255];
        // the top, x[256], is set to 0 apart, which makes f[256] = 1.
        table.x[i + 1] = InverseDensity(Density(table.x[i]) + area / table.x[i]);
    }
    table.x[n] = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        table.f[i] = Density(table.x[i]);
    }
    return table;
}

}  // namespace

const NormalZiggurat& TheNormalZiggurat() {
    static const NormalZiggurat table = Made();
    return table;
}

}  // namespace tolvek
