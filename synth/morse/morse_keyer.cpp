#include "synth/morse/morse_keyer.h"

#include <algorithm>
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
    EmitSilence(Gaps().letter_rest);
    after_letter_ = true;
}

void MorseKeyer::EmitWordGap() {
    TakeSampleRate();
    const KeyingGaps gaps = Gaps();
    EmitSilence(after_letter_ ? gaps.word_after_letter : gaps.word_alone);
    after_letter_ = false;
}

void MorseKeyer::KeyElements(std::uint8_t p) {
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
        gaps_ = GapsOf(settings_, style_);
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
    const BurstKey key{.length = m,
                       .pitch = settings_.Pitch,
                       .sample_rate = settings_.SampleRate,
                       .amplitude = settings_.Amplitude,
                       .ramp = RampSamples(settings_, style_, m)};
    bursts_.Write(key, sink_, [&](SampleSink& out) { MakeToneBurst(settings_, style_, m, out); });
}

void MorseKeyer::CheckRoomFor(std::int64_t samples) const {
    if (sample_count_ + samples > sample_limit_) {
        throw WaveTooLargeError();
    }
}

void MorseKeyer::EmitElement(std::int32_t tone_units) {
    TakeSampleRate();
    const std::int64_t n = Gaps().unit;
    const std::int64_t tone = tone_units * n;
    CheckRoomFor(tone + n);
    if (tone > std::numeric_limits<std::int32_t>::max()) {
        throw WaveTooLargeError();
    }
    if (before_write_) {
        before_write_(tone + n);
    }
    WriteBurst(static_cast<std::int32_t>(tone));
    sink_.WriteSilence(n);
    sample_count_ += tone + n;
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
