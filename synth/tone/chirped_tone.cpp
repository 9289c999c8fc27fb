#include "synth/tone/chirped_tone.h"

#include <cmath>

#include "synth/tone/extended_precision.h"

namespace tolvek {

ChirpedTone::ChirpedTone(const GeneratorSettings& settings, std::int32_t chirp_hz)
    : pitch_(settings.Pitch),
      rate_(settings.SampleRate),
      amplitude_(static_cast<long double>(settings.Amplitude)),
      offset_turns_(static_cast<long double>(chirp_hz) * kChirpTimeConstantSeconds),
      step_decay_(std::exp(-1.0L / (static_cast<long double>(rate_) * kChirpTimeConstantSeconds))) {
}

double ChirpedTone::Next() {
    // A negative pitch turns the other way; the remainder then stays above -rate.
    pitch_turns_ = (pitch_turns_ + pitch_) % rate_;
    decay_ *= step_decay_;
    // The offset's integral up to t: chirp_hz * tau * (1 - d(t)).
    const long double turns =
        static_cast<long double>(pitch_turns_) / static_cast<long double>(rate_) +
        offset_turns_ * (1.0L - decay_);
    return static_cast<double>(std::sin(kTwoPi * turns) * amplitude_);
}

}  // namespace tolvek
