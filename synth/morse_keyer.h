#pragma once

#include <cstdint>

#include "synth/generator_settings.h"
#include "wave/wave_writer.h"

namespace tolvek {

// Keys single 8-bit characters as Morse code into the writer's file and counts the
// samples it writes. Each emit operation takes the unit length afresh, so a setting
// changed between characters holds from the next element on.
//
// Before an operation would take the count past what a WAV header can hold, it raises
// WaveTooLargeError and writes nothing.
class MorseKeyer {
public:
    MorseKeyer(WaveWriter& writer, const GeneratorSettings& settings)
        : writer_(writer), settings_(settings) {}

    void EmitDit();
    void EmitDah();
    void EmitLetterGap();
    void EmitWordGap();
    void KeyCharacter(std::uint8_t c);

    // Samples written since the keyer was made, the header not counted.
    std::int32_t SampleCount() const noexcept { return sample_count_; }

private:
    // The unit length of this moment, after checking that units of it still fit.
    std::int32_t TakeUnitLength(std::int32_t units) const;
    void Emit(std::int32_t tone_units, std::int32_t silence_units);

    WaveWriter& writer_;
    const GeneratorSettings& settings_;
    std::int32_t sample_count_ = 0;
};

}  // namespace tolvek
