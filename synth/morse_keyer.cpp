/*
 * Keys characters as tones and silences measured in whole units. KeyCharacter walks a bit pattern,
 * and every operation ends in Emit, which gets a checked unit length from TakeUnitLength before it
 * writes and counts.
 */
#include "synth/morse_keyer.h"

#include <algorithm>

#include "synth/errors.h"
#include "synth/morse_table.h"
#include "synth/tone.h"

namespace tolvek {

void MorseKeyer::EmitDit() {
    Emit(1, 1);
}

void MorseKeyer::EmitDah() {
    Emit(3, 1);
}

void MorseKeyer::EmitLetterGap() {
    // Adds to the unit already written after the last element, so four units of silence follow a
    // character's last tone, and eleven once a word gap comes too.
    Emit(0, 3);
}

void MorseKeyer::EmitWordGap() {
    Emit(0, 7);
}

void MorseKeyer::KeyCharacter(std::uint8_t c) {
    std::uint8_t p = MorsePattern(c);
    if (p != 0) {
        do {
            if ((p & 0x80) != 0) {
                EmitDah();
            } else {
                EmitDit();
            }
            // The lowest set bit ends the pattern: 0x60 keys dit, dah and stops at 0x80.
            p = static_cast<std::uint8_t>(p << 1);
        } while ((p & 0x7F) != 0);
        EmitLetterGap();
    } else if (c == 0x20 || c == 0x0D) {
        EmitWordGap();
    }
}

std::int32_t MorseKeyer::TakeUnitLength(std::int32_t units) {
    if (settings_.SampleRate < 0) {
        throw NegativeRateError(settings_.SampleRate);
    }
    keyed_sample_rate_ = settings_.SampleRate;
    // A negative unit (only a negative rate gives one) writes nothing.
    const std::int32_t n = std::max(UnitLength(settings_), 0);
    // Widened to 64 bits before multiplying, so the check itself cannot overflow.
    if (sample_count_ + std::int64_t{units} * n > sample_limit_) {
        throw WaveTooLargeError();
    }
    return n;
}

void MorseKeyer::Emit(std::int32_t tone_units, std::int32_t silence_units) {
    const std::int32_t n = TakeUnitLength(tone_units + silence_units);
    WriteToneBurst(sink_, settings_, tone_units * n);
    WriteSilence(sink_, silence_units * n);
    sample_count_ += std::int64_t{tone_units + silence_units} * n;
}

}  // namespace tolvek
