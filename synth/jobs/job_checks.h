#pragma once

#include <cstdint>

#include "synth/settings/generator_settings.h"

namespace tolvek {

// The largest rate whose unit-length product 6 * rate stays within 32 bits.
inline constexpr std::int32_t kMaxMorseSampleRate = 357'913'941;

// Refuses, with JobRefusedError, settings that a Morse job cannot key without leaving
// 32-bit arithmetic: a negative rate, one too large, or a tempo of 0 or below.
void CheckMorseSettings(const GeneratorSettings& settings);

// SineSeconds * SampleRate, computed without overflow; refuses a negative rate or length
// and a count whose file the header cannot describe.
std::int64_t CheckedSineSampleCount(const GeneratorSettings& settings);

}  // namespace tolvek
