#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/chirped_tone_table.h"
#include "wave/sample_sink.h"

namespace tolvek {

// Samples of a burst of m samples that rise (and as many that fall): ramp_ms of the
// settings' SampleRate, rounded half to even, at most half the burst.
std::int32_t RampSamples(const GeneratorSettings& settings, const KeyingStyle& style,
                         std::int32_t m);

// The raised-cosine gain of the j-th sample (1 to ramp) counted from the nearer edge of a
// burst: (1 - cos(pi (2j - 1) / (2 ramp))) / 2, in extended precision.
long double RampGain(std::int32_t j, std::int32_t ramp);

// The one place where a keyed tone element is made: k = 1 to m with the style's ramp, into
// out. With no ramp it is WriteToneBurst; with the style's chirp its samples are
// ChirpedTone's, ramped alike. The samples depend only on Pitch, SampleRate, Amplitude,
// m, RampSamples and the chirp, so whole bursts may be reused for equal values of these.
// A ramp's samples are ToneValue (or ChirpedTone's value) times RampGain, multiplied in
// extended precision, rounded to a double and then half to even to the integer that
// WriteSample writes; between the ramps a burst takes FastTone's sample. What bursts of all lengths
// share is kept from one to the next: the chirped tone's values and the ramp's gains, so that a
// hand's many lengths cost a copy each, not a sine a sample.
class ToneBurstMaker {
public:
    void Make(const GeneratorSettings& settings, const KeyingStyle& style, std::int32_t m,
              SampleSink& out);

private:
    // RampGain(j, ramp) of j = 1 to ramp.
    const std::vector<long double>& RampGains(std::int32_t ramp);

    std::optional<ChirpedToneTable> chirped_;
    std::vector<long double> ramp_gains_;
};

}  // namespace tolvek
