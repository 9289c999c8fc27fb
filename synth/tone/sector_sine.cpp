/*
 * Builds the sine table once, in long double before rounding to double; SinOfPhase reads its
 * cosines from the same table, kSectors / 4 entries further on.
 */
#include "synth/tone/sector_sine.h"

#include <cmath>

#include "synth/tone/extended_precision.h"

namespace tolvek {

namespace fast_tone_detail {

const std::array<double, kSectors>& SectorSines() {
    // A local static is initialised once, even when several threads make the first call together.
    static const std::array<double, kSectors> sines = [] {
        std::array<double, kSectors> table{};
        for (std::size_t j = 0; j < kSectors; ++j) {
            const long double x = static_cast<long double>(j) * (kTwoPi / kSectors);
            table[j] = static_cast<double>(std::sin(x));
        }
        return table;
    }();
    return sines;
}

}  // namespace fast_tone_detail

}  // namespace tolvek
