#pragma once

#include <cstdint>
#include <vector>

#include "synth/settings/generator_settings.h"
#include "synth/tone/chirped_tone.h"

namespace tolvek {

// ChirpedTone's values for one set of settings, each computed once. Once the offset has
// settled, the pitch's turns (Pitch * k modulo SampleRate) repeat every SampleRate /
// gcd(Pitch, SampleRate) samples, and so do the values; so bursts of every length read them
// from a table no longer than the settling (about 45 time constants) and one such period,
// the very values that ChirpedTone gives sample by sample.
class ChirpedToneTable {
public:
    ChirpedToneTable(const GeneratorSettings& settings, std::int32_t chirp_hz);

    // Whether the table holds the values of these settings.
    bool Holds(const GeneratorSettings& settings, std::int32_t chirp_hz) const noexcept;

    // The value of sample k, k >= 1.
    double Value(std::int64_t k);

private:
    // The table's place of sample k, folded into the first settled period.
    std::int64_t Folded(std::int64_t k) const noexcept;

    std::int32_t pitch_;
    std::int32_t sample_rate_;
    std::int32_t amplitude_;
    std::int32_t chirp_hz_;
    ChirpedTone tone_;
    std::int64_t period_;
    // The values of k = 1, 2, ...: up to the first settled sample and one period after it.
    std::vector<double> values_;
    // The first sample of the settled offset; 0 while the table has not reached it.
    std::int64_t settled_from_ = 0;
};

}  // namespace tolvek
