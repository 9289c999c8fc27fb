#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "synth/settings/generator_settings.h"
#include "wave/sample_sink.h"
#include "wave/wave_writer.h"

namespace tolvek {

// Called by the jobs between characters or samples; lets the window handle what is
// pending and returns at once.
using EventPump = std::function<void()>;

// v * 32767 / 100, rounded half to even.
std::int32_t AmplitudeFromVolume(std::int32_t volume);

// Samples in one Morse unit: 6 * SampleRate / Tempo, rounded half to even.
std::int32_t UnitLength(const GeneratorSettings& settings);

// The same for a rate and a tempo in letters per minute given apart from the settings.
std::int32_t UnitLengthAt(std::int32_t sample_rate, std::int32_t tempo);

// Sample k (1, 2, ...) of a tone burst, in extended precision in the fixed order
// pitch * 2pi, / rate, * k, sin, * amplitude, then rounded to a double.
double ToneValue(const GeneratorSettings& settings, std::int32_t k);

// x rounded half to even: the integer whose low 16 bits WriteSample writes.
inline std::int32_t SampleWord(double x) {
    return static_cast<std::int32_t>(std::lrint(x));
}

// Rounds x half to even and writes it as one 16-bit sample.
inline void WriteSample(WaveWriter& writer, double x) {
    writer.WriteWord(SampleWord(x));
}

// The samples of ToneValue for k = 1 to m, computed by FastTone; nothing when m is 0 or
// less.
void WriteToneBurst(SampleSink& sink, const GeneratorSettings& settings, std::int32_t m);

// m samples of value 0; nothing when m is 0 or less.
void WriteSilence(SampleSink& sink, std::int32_t m);

// The count samples of a sine tone, with pump called before every one of them. If the pump
// or a sample fails, the samples made before it are handed to the sink before the error
// goes on.
void WriteSineSamples(SampleSink& sink, const GeneratorSettings& settings, std::int64_t count,
                      const EventPump& pump);

// The same for a caller during whose tone nothing can change the settings: they are read
// once and the samples made a block at a time, with between_blocks called before each
// block (to stop the job there, say).
void WriteSteadySineSamples(SampleSink& sink, const GeneratorSettings& settings, std::int64_t count,
                            const EventPump& between_blocks);

}  // namespace tolvek
