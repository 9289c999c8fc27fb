#pragma once

#include <cstdint>

#include "synth/settings/generator_settings.h"

namespace tolvek {

// How fast a chirp settles: its offset falls by e every 2.5 ms, to under 2 % of itself
// within 10 ms.
inline constexpr long double kChirpTimeConstantSeconds = 0.0025L;

// The samples k = 1, 2, ... of a tone burst whose pitch starts chirp_hz off the settings'
// Pitch and settles as Pitch + chirp_hz * d(t), d(t) = exp(-t / kChirpTimeConstantSeconds) at
// t = k / SampleRate. Each value is the sine of the integral of that pitch, so that the phase
// runs on without a step while the pitch settles, times the Amplitude, in extended precision
// and then rounded to a double. The pitch's own turns are counted in whole numbers (Pitch * k
// modulo SampleRate), so that the sine's argument stays within a turn or two however long
// the burst, and d is carried from sample to sample by one product, the same for every burst
// of these settings. The SampleRate is above 0.
class ChirpedTone {
public:
    ChirpedTone(const GeneratorSettings& settings, std::int32_t chirp_hz);

    // The value of the next sample, the first being k = 1.
    double Next();

    // Whether the offset has settled for good: 1 - d(t) rounds to 1 in extended precision, so
    // that from the last sample on the values repeat with the pitch's turns.
    bool Settled() const noexcept { return 1.0L - decay_ == 1.0L; }

private:
    std::int64_t pitch_;
    std::int64_t rate_;
    long double amplitude_;
    // The turns the whole offset adds once settled: chirp_hz * tau.
    long double offset_turns_;
    long double step_decay_;
    long double decay_ = 1.0L;
    // Pitch * k modulo SampleRate: the pitch's turns beyond whole ones, times the rate.
    std::int64_t pitch_turns_ = 0;
};

}  // namespace tolvek
