#pragma once

#include <cstdint>

#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek {

// The letters per minute whose unit a style keys: 5 * words_per_minute, or the settings'
// Tempo as it is now.
std::int32_t KeyingTempo(const GeneratorSettings& settings, const KeyingStyle& style);

// The fastest a QRQ rise takes the speed: 100 words per minute, the top of every speed one can
// set.
inline constexpr std::int32_t kQrqTopTempo = 500;

// The samples of sound between two QRQ rises of a style; 0 for a steady speed.
std::int64_t QrqRisePeriod(const GeneratorSettings& settings, const KeyingStyle& style);

// The letters per minute after rises QRQ rises from tempo: 5 more each (a word per minute) up
// to kQrqTopTempo; a tempo already there or above stays as it is.
std::int32_t QrqTempo(std::int32_t tempo, std::int64_t rises);

// The silences of a style in samples, from the settings of this moment. Every element's tone
// is followed by one unit; the letter gap adds letter_rest to it. A word gap adds
// word_after_letter after a letter gap, word_alone at the text's start or after a word gap;
// both with the style's extra word units.
struct KeyingGaps {
    std::int64_t unit = 0;
    std::int64_t letter_rest = 0;
    std::int64_t word_after_letter = 0;
    std::int64_t word_alone = 0;
};

KeyingGaps GapsOf(const GeneratorSettings& settings, const KeyingStyle& style);

// The gaps of the style's spacing alone, before its extra word units.
KeyingGaps SpacingGapsOf(const GeneratorSettings& settings, const KeyingStyle& style);

// Milliseconds of silence in samples at a rate, rounded half to even; never below 0.
std::int64_t MillisecondsToSamples(std::int32_t sample_rate, std::int32_t milliseconds);

// The whole Farnsworth gap between characters (3 parts) or words (7 parts) in samples: the
// ARRL delay t = (60 c - 37.2 s) / (s c) seconds per PARIS word, for character speed
// c = tempo / 5 and text speed s, shared out 3/19 to each letter gap and 7/19 to each word
// gap. Formed exactly as parts * rate * (60 tempo - 186 s) / (19 s tempo) and rounded once to
// the nearest sample, half to even.
std::int64_t FarnsworthGapSamples(std::int32_t sample_rate, std::int32_t tempo,
                                  std::int32_t farnsworth_wpm, std::int32_t parts);

}  // namespace tolvek
