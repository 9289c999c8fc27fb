#pragma once

#include <cstdint>

#include "synth/generator_settings.h"
#include "wave/sample_sink.h"
#include "wave/wave_writer.h"

namespace tolvek {

// Keys single 8-bit characters as Morse code into a sink and counts the samples it
// writes. Each emit operation takes the unit length afresh, so a setting changed between
// characters holds from the next element on.
//
// Before an operation would take the count past sample_limit (by default what a WAV
// header can hold), it raises WaveTooLargeError and writes nothing.
class MorseKeyer {
public:
    MorseKeyer(SampleSink& sink, const GeneratorSettings& settings,
               std::int64_t sample_limit = kMaxSampleCount)
        : sink_(sink),
          settings_(settings),
          sample_limit_(sample_limit),
          keyed_sample_rate_(settings.SampleRate) {}

    void EmitDit();
    void EmitDah();
    void EmitLetterGap();
    void EmitWordGap();
    void KeyCharacter(std::uint8_t c);

    // Samples written since the keyer was made, the header not counted.
    std::int64_t SampleCount() const noexcept { return sample_count_; }

    // The rate of the last element keyed, or of the keyer's start. An element met at a
    // negative rate raises NegativeRateError and writes nothing.
    std::int32_t KeyedSampleRate() const noexcept { return keyed_sample_rate_; }

private:
    // The unit length of this moment, after checking that units of it still fit.
    std::int32_t TakeUnitLength(std::int32_t units);
    void Emit(std::int32_t tone_units, std::int32_t silence_units);

    SampleSink& sink_;
    const GeneratorSettings& settings_;
    std::int64_t sample_limit_;
    std::int64_t sample_count_ = 0;
    std::int32_t keyed_sample_rate_;
};

}  // namespace tolvek
