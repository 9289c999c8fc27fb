#pragma once

#include <cstdint>
#include <vector>

namespace tolvek::test {

// The energy of the samples' spectrum at frequencies farther than distance Hz from
// frequency, from a discrete Fourier transform of all of them (zero-padded to a power of
// two, which leaves a run that starts and ends in silence undisturbed).
double EnergyAwayFrom(const std::vector<std::int16_t>& samples, double rate, double frequency,
                      double distance);

}  // namespace tolvek::test
