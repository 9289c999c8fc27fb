#include "synth/tone/chirped_tone.h"

#include <cmath>

#include "synth/tone/extended_precision.h"

namespace tolvek {

namespace {

long double SecondsOf(const GeneratorSettings& settings, std::int32_t k) {
    return static_cast<long double>(k) / static_cast<long double>(settings.SampleRate);
}

}  // namespace

long double ChirpedFrequency(const GeneratorSettings& settings, std::int32_t chirp_hz,
                             std::int32_t k) {
    const long double decay = std::exp(-SecondsOf(settings, k) / kChirpTimeConstantSeconds);
    return static_cast<long double>(settings.Pitch) + static_cast<long double>(chirp_hz) * decay;
}

double ChirpedToneValue(const GeneratorSettings& settings, std::int32_t chirp_hz, std::int32_t k) {
    const long double t = SecondsOf(settings, k);
    // The offset's integral: chirp_hz * tau * (1 - exp(-t / tau)), the turns it adds.
    const long double settled = 1.0L - std::exp(-t / kChirpTimeConstantSeconds);
    const long double turns =
        static_cast<long double>(settings.Pitch) * t +
        static_cast<long double>(chirp_hz) * kChirpTimeConstantSeconds * settled;
    const long double s = std::sin(kTwoPi * turns);
    return static_cast<double>(s * static_cast<long double>(settings.Amplitude));
}

}  // namespace tolvek
