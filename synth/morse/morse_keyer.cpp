/*
 * Turns bytes and bit patterns into tones and silences in a sink. A character passes from
 * KeyCharacter or KeyPatterns through KeyElements to EmitElement, which writes a tone with its
 * silence, and ends in EmitLetterGap. Lengths come from Gaps, cached for the current rate and
 * tempo, and a hand may then vary them. The room check and the hook both precede the write, so an
 * error raised there leaves the sample count unchanged.
 */
#include "synth/morse/morse_keyer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "synth/morse/keying_timing.h"
#include "synth/morse/morse_table.h"
#include "synth/morse/tone_burst.h"
#include "synth/settings/errors.h"

namespace tolvek {

void MorseKeyer::EmitDit() {
    EmitElement(1);
}

void MorseKeyer::EmitDah() {
    EmitElement(3);
}

void MorseKeyer::EmitLetterGap() {
    TakeSampleRate();
    EmitSilence(Spaced(Gaps().letter_rest));
    after_letter_ = true;
    if (hand_) {
        hand_->NextCharacter();
    }
}

// Clearing the flag makes a second word gap in a row take word_alone.
void MorseKeyer::EmitWordGap() {
    TakeSampleRate();
    const KeyingGaps gaps = Gaps();
    EmitSilence(Spaced(after_letter_ ? gaps.word_after_letter : gaps.word_alone));
    after_letter_ = false;
}

std::int64_t MorseKeyer::Spaced(std::int64_t samples) {
    return hand_ ? hand_->LetterGap(samples) : samples;
}

// Bypasses Spaced and leaves after_letter_ alone, so neither the hand nor the next word gap is
// affected by the pause.
void MorseKeyer::EmitPause(std::int64_t samples) {
    TakeSampleRate();
    EmitSilence(samples);
}

void MorseKeyer::Restyle(const KeyingStyle& style) {
    style_ = style;
    // Gaps compares only the settings' rate and Tempo, so a changed style would go unnoticed if
    // the cache stayed.
    gaps_.reset();
}

void MorseKeyer::SetSpeed(std::int32_t words_per_minute) {
    style_.words_per_minute = words_per_minute;
    // next_rise_ is kept, so the next rise still comes at the sample count already due.
    rises_ = 0;
    gaps_.reset();
}

std::int32_t MorseKeyer::Tempo() const {
    return QrqTempo(KeyingTempo(settings_, style_), rises_);
}

void MorseKeyer::BeginCharacter() {
    // Loops because one long character or pause can span several periods: with a period of 1000
    // and 2500 samples written, two rises are taken and the next is due at 3000.
    while (rise_period_ > 0 && sample_count_ >= next_rise_) {
        ++rises_;
        next_rise_ += rise_period_;
        gaps_.reset();
    }
}

GeneratorSettings MorseKeyer::Sounding() const {
    GeneratorSettings sounding = settings_;
    sounding.Pitch = style_.pitch.value_or(settings_.Pitch);
    sounding.Amplitude = style_.amplitude.value_or(settings_.Amplitude);
    return sounding;
}

void MorseKeyer::KeyElements(std::uint8_t p) {
    // The top bit is the next element, and the lowest set bit only marks the end. 0x60 keys a dit,
    // becomes 0xC0 and keys a dah, then becomes 0x80, whose low seven bits are empty, and stops. A
    // pattern of 0 would still key one dit, so callers must exclude it.
    do {
        if ((p & 0x80) != 0) {
            EmitDah();
        } else {
            EmitDit();
        }
        p = static_cast<std::uint8_t>(p << 1);
    } while ((p & 0x7F) != 0);
}

void MorseKeyer::KeyCharacter(std::uint8_t c) {
    const std::uint8_t p = MorsePattern(c);
    if (p != 0) {
        BeginCharacter();
        KeyElements(p);
        EmitLetterGap();
    } else if (c == 0x20 || c == 0x0D) {
        EmitWordGap();
    }
}

void MorseKeyer::KeyPatterns(std::span<const std::uint8_t> patterns) {
    bool keyed = false;
    for (const std::uint8_t p : patterns) {
        if (p != 0) {
            // Rises are taken once per sign, so the speed cannot change between the patterns of a
            // prosign.
            if (!keyed) {
                BeginCharacter();
            }
            KeyElements(p);
            keyed = true;
        }
    }
    if (keyed) {
        EmitLetterGap();
    }
}

const KeyingGaps& MorseKeyer::Gaps() {
    if (!gaps_ || settings_.SampleRate != gaps_rate_ || settings_.Tempo != gaps_tempo_) {
        if (Tempo() == KeyingTempo(settings_, style_)) {
            gaps_ = GapsOf(settings_, style_);
        } else {
            GeneratorSettings risen = settings_;
            risen.Tempo = Tempo();
            KeyingStyle at_tempo = style_;
            // With its own speed cleared, the style follows the risen Tempo put into the copied
            // settings.
            at_tempo.words_per_minute = 0;
            gaps_ = GapsOf(risen, at_tempo);
        }
        gaps_rate_ = settings_.SampleRate;
        gaps_tempo_ = settings_.Tempo;
    }
    return *gaps_;
}

void MorseKeyer::TakeSampleRate() {
    if (settings_.SampleRate < 0) {
        throw NegativeRateError(settings_.SampleRate);
    }
    keyed_sample_rate_ = settings_.SampleRate;
}

void MorseKeyer::WriteBurst(std::int32_t m) {
    const GeneratorSettings sounding = Sounding();
    const BurstKey key{.length = m,
                       .pitch = sounding.Pitch,
                       .sample_rate = sounding.SampleRate,
                       .amplitude = sounding.Amplitude,
                       .ramp = RampSamples(sounding, style_, m),
                       .chirp = style_.chirp_hz};
    const auto make = [&](SampleSink& out) { burst_maker_.Make(sounding, style_, m, out); };
    // Held by reference, so that no element allocates on its way to the cache.
    bursts_.Write(key, sink_, std::ref(make));
}

void MorseKeyer::CheckRoomFor(std::int64_t samples) const {
    if (sample_count_ + samples > sample_limit_) {
        throw WaveTooLargeError();
    }
}

void MorseKeyer::EmitElement(std::int32_t tone_units) {
    TakeSampleRate();
    const std::int64_t n = Gaps().unit;
    std::int64_t tone = tone_units * n;
    std::int64_t gap = n;
    if (style_.weight_percent != 0) {
        // Weight leaves the element's total unchanged: with a unit of 100 and a weight of 10, a
        // dit becomes 110 + 90 and a dah 310 + 90.
        const std::int64_t moved = static_cast<std::int64_t>(
            std::nearbyintl(static_cast<long double>(n) *
                            static_cast<long double>(style_.weight_percent) / 100.0L));
        tone += moved;
        gap -= moved;
    }
    if (hand_) {
        tone = tone_units == 1 ? hand_->Dit(tone) : hand_->Dah(tone);
        gap = hand_->ElementGap(gap);
    }
    CheckRoomFor(tone + gap);
    // WriteBurst takes a 32-bit length, so a longer tone must be refused before the narrowing
    // cast.
    if (tone > std::numeric_limits<std::int32_t>::max()) {
        throw WaveTooLargeError();
    }
    if (before_write_) {
        before_write_(tone + gap);
    }
    WriteBurst(static_cast<std::int32_t>(tone));
    sink_.WriteSilence(gap);
    sample_count_ += tone + gap;
    after_letter_ = false;
}

void MorseKeyer::EmitSilence(std::int64_t samples) {
    CheckRoomFor(samples);
    if (samples > 0 && before_write_) {
        before_write_(samples);
    }
    sink_.WriteSilence(samples);
    sample_count_ += samples;
}

}  // namespace tolvek
