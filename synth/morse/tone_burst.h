#pragma once

#include <cstdint>

#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"
#include "wave/sample_sink.h"

namespace tolvek {

// Samples of a burst of m samples that rise (and as many that fall): ramp_ms of the
// settings' SampleRate, rounded half to even, at most half the burst.
std::int32_t RampSamples(const GeneratorSettings& settings, const KeyingStyle& style,
                         std::int32_t m);

// The raised-cosine gain of the j-th sample (1 to ramp) counted from the nearer edge of a
// burst: (1 - cos(pi (2j - 1) / (2 ramp))) / 2, in extended precision.
long double RampGain(std::int32_t j, std::int32_t ramp);

// Sample k (1 to m) of a burst of m samples with ramp samples at either edge: ToneValue times
// the gain, multiplied in extended precision, rounded to a double and then half to even to
// the integer that WriteSample writes. The ramps are made of these exact products; between
// them a burst takes FastTone's sample.
std::int32_t RampedToneSample(const GeneratorSettings& settings, std::int32_t k, std::int32_t m,
                              std::int32_t ramp);

// The one place where a keyed tone element is made: k = 1 to m with the style's ramp, into
// out. With no ramp it is WriteToneBurst; with the style's chirp its samples are
// ChirpedTone's, ramped alike. The samples depend only on Pitch, SampleRate, Amplitude,
// m, RampSamples and the chirp, so whole bursts may be reused for equal values of these.
void MakeToneBurst(const GeneratorSettings& settings, const KeyingStyle& style, std::int32_t m,
                   SampleSink& out);

}  // namespace tolvek
