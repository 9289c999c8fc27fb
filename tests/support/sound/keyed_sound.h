#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::test {

// The samples of text keyed by RenderString into a real WAV file, read back by libsndfile.
std::vector<std::int16_t> KeyedSamples(std::string_view text, const GeneratorSettings& settings,
                                       const KeyingStyle& style);

// A stretch of tone or of silence.
struct Run {
    bool tone = false;
    std::int64_t length = 0;
    friend bool operator==(const Run&, const Run&) = default;
};

// The samples cut into tone and silence. A silence is at least min_silence samples of 0, so
// that the zero crossings inside a tone stay part of it.
std::vector<Run> ToneRuns(const std::vector<std::int16_t>& samples, std::int64_t min_silence = 16);

// The lengths of the silences, the one at the end included.
std::vector<std::int64_t> SilenceLengths(const std::vector<Run>& runs);

// What an operator hears, for a unit of n samples: "." for a tone of about 1 unit, "-" for
// about 3, "?" for any other; a silence of 2 to 5 units between characters reads " ", a longer
// one " / ". The silence at the end is not read.
std::string ReadMorse(const std::vector<Run>& runs, std::int64_t n);

// The letters of what ReadMorse heard, by the international table as an operator knows it:
// A to Z, 0 to 9 and <BT>; a word gap reads " ", a pattern not in the table "#".
std::string ReadLetters(const std::string& heard);

// FNV-1a, 64 bits: a short name for a file's bytes.
std::uint64_t Fingerprint(std::string_view bytes);

}  // namespace tolvek::test
