#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "synth/generator_settings.h"
#include "synth/keying_style.h"
#include "synth/morse_output.h"
#include "synth/tone.h"

namespace tolvek {

// Receives the text job's progress in percent, before each character is keyed.
using ProgressSink = std::function<void(std::int32_t)>;

// Keys the bytes of text into a new WAV file at path, in the window's keying unless a
// style says otherwise (for every job below).
void RenderString(const std::string& path, std::string_view text, const GeneratorSettings& settings,
                  const KeyingStyle& style = {});

// The same into any Morse output: begun, keyed and finished. A file that reaches the
// output's size limit is finished for what it holds before the error goes on.
void RenderString(MorseOutput& output, std::string_view text, const GeneratorSettings& settings,
                  const KeyingStyle& style = {});

// Keys the text file at text_path into a new WAV file at output_path: a counting pass and
// a keying pass, both up to the file's end or its first byte 0x1A, with pump called before
// every character and progress before every keyed one. Refuses an output path that names
// the text file itself.
void RenderTextFile(const std::string& text_path, const std::string& output_path,
                    const GeneratorSettings& settings, const EventPump& pump,
                    const ProgressSink& progress, const KeyingStyle& style = {});

// The same into any Morse output; the caller sees to it that the output is not the text.
void RenderTextFile(const std::string& text_path, MorseOutput& output,
                    const GeneratorSettings& settings, const EventPump& pump,
                    const ProgressSink& progress, const KeyingStyle& style = {});

// Round(i / n * 100) in extended precision, half to even, held within 0 to 100.
std::int32_t ProgressPercentage(std::int64_t i, std::int64_t n);

}  // namespace tolvek
