#pragma once

#include <cstdint>

#include "synth/settings/generator_settings.h"

namespace tolvek {

// How fast a chirp settles: its offset falls by e every 2.5 ms, to under 2 % of itself
// within 10 ms.
inline constexpr long double kChirpTimeConstantSeconds = 0.0025L;

// The pitch in Hz at sample k (1, 2, ...) of a burst that starts chirp_hz off the settings'
// Pitch: Pitch + chirp_hz * exp(-t / kChirpTimeConstantSeconds) at t = k / SampleRate.
long double ChirpedFrequency(const GeneratorSettings& settings, std::int32_t chirp_hz,
                             std::int32_t k);

// Sample k of such a burst, in extended precision: the sine of the integral of that pitch, so
// that the phase runs on without a step while the pitch settles, times the Amplitude, then
// rounded to a double. The SampleRate is above 0.
double ChirpedToneValue(const GeneratorSettings& settings, std::int32_t chirp_hz, std::int32_t k);

}  // namespace tolvek
