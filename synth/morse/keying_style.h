#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "synth/morse/character_mapping.h"

namespace tolvek {

// The gaps between elements, characters and words.
enum class Spacing {
    kWindow,    // a unit after each element, 3 more after a letter (4), 7 more for a space (11)
    kStandard,  // international timing: 1 unit between elements, 3 between letters, 7 words
};

// Which characters have a pattern.
enum class Charset {
    kWindow,    // the window's table, byte by byte
    kExtended,  // the window's table, German and other letters, signs and <prosigns>
};

// How the extended charset reads the bytes of a text.
enum class TextEncoding {
    kUtf8,
    kLatin1,
};

// How text is keyed beyond the window's settings: the choices a learner makes on the command
// line. The default is the window's own keying, byte for byte.
struct KeyingStyle {
    // 0: the unit follows the settings' Tempo; otherwise it is 1.2 / words_per_minute
    // seconds, the dit of the PARIS standard (the unit of Tempo 5 * words_per_minute).
    std::int32_t words_per_minute = 0;
    Spacing spacing = Spacing::kWindow;
    // 0: none; otherwise the text's speed in words per minute, below the character speed,
    // with the gaps between characters and words stretched to reach it (standard spacing).
    std::int32_t farnsworth_wpm = 0;
    // Rise and fall of every tone element in milliseconds; 0 keys hard edges.
    std::int32_t ramp_ms = 0;
    Charset charset = Charset::kWindow;
    TextEncoding encoding = TextEncoding::kUtf8;
    // Units of silence added to every word gap, beyond the spacing's own.
    std::int32_t extra_word_units = 0;
    // Silence before the first element and after the last one, in milliseconds.
    std::int32_t lead_in_ms = 0;
    std::int32_t lead_out_ms = 0;
    // 0: a steady speed; otherwise 1 word per minute faster after every so many minutes of
    // sound, each rise at the next character.
    std::int32_t qrq_minutes = 0;
    // The tone instead of the settings' Pitch and Amplitude, as in-text commands set them.
    std::optional<std::int32_t> pitch = std::nullopt;
    std::optional<std::int32_t> amplitude = std::nullopt;
    // Whether the extended charset reads "|" commands in the text (TextCommand).
    bool commands = false;
    // Whether the extended charset keys a blank line as <BT> instead of one more word gap.
    bool paragraph_bt = false;
    // Hz by which every element's pitch starts off the tone's, settling within about 10 ms as a
    // drifting transmitter's does; 0: a steady pitch.
    std::int32_t chirp_hz = 0;
    // A hand's keying: the standard deviation, in percent, of every element's and gap's length
    // (HandTiming); 0: a machine's even timing.
    std::int32_t fist_percent = 0;
    // Percent of a unit by which every dit and dah is longer (below 0: shorter) and the gap
    // after it shorter, as a keyer's weight control; 0: none.
    std::int32_t weight_percent = 0;
    // The hand's seed: the same seed, the same timing.
    std::uint64_t fist_seed = 0;
    // The hand's lengths rounded to a multiple of this many samples, so that its tones come in
    // few lengths, each made once; 0 or 1: to the sample.
    std::int64_t fist_grid_samples = 0;
    // The rows the user adds to the extended charset's mapping (character_mapping.h).
    std::vector<MapRow> map_rows{};

    friend bool operator==(const KeyingStyle&, const KeyingStyle&) = default;
};

}  // namespace tolvek
