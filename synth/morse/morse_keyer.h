#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "synth/morse/burst_cache.h"
#include "synth/morse/hand_timing.h"
#include "synth/morse/keying_style.h"
#include "synth/morse/keying_timing.h"
#include "synth/morse/tone_burst.h"
#include "synth/settings/generator_settings.h"
#include "wave/sample_sink.h"
#include "wave/wave_writer.h"

namespace tolvek {

// Keys single 8-bit characters as Morse code into a sink and counts the samples it
// writes. Each emit operation takes the unit length afresh, so a setting changed between
// characters holds from the next element on.
//
// The style's timing (words per minute, spacing, Farnsworth, ramp) applies to every
// operation; the default style is the window's keying. Every style keys through the same
// emits: a tone and a unit of silence per element, then the style's gaps (GapsOf). The
// style's weight moves time from each element's silence to its tone, and its fist varies
// every tone and gap by a hand's timing (HandTiming), begun from the style's seed when the
// keyer is made.
//
// Before an operation would take the count past sample_limit (by default what a WAV
// header can hold), it raises WaveTooLargeError and writes nothing.
class MorseKeyer {
public:
    MorseKeyer(SampleSink& sink, const GeneratorSettings& settings,
               std::int64_t sample_limit = kMaxSampleCount)
        : MorseKeyer(sink, settings, KeyingStyle{}, sample_limit) {}
    MorseKeyer(SampleSink& sink, const GeneratorSettings& settings, const KeyingStyle& style,
               std::int64_t sample_limit = kMaxSampleCount)
        : sink_(sink),
          settings_(settings),
          style_(style),
          sample_limit_(sample_limit),
          rise_period_(QrqRisePeriod(settings, style)),
          next_rise_(rise_period_),
          keyed_sample_rate_(settings.SampleRate) {
        if (style.fist_percent > 0) {
            hand_.emplace(style.fist_percent, style.fist_seed, style.fist_grid_samples);
            // A hand's tones come in a few hundred lengths: room for each to be made once.
            bursts_ = BurstCache(kHandBurstBytes);
        }
    }

    void EmitDit();
    void EmitDah();
    // Completes the silence after a character's last element to the letter gap.
    void EmitLetterGap();
    void EmitWordGap();

    // c by the window's table: its pattern and the letter gap, a word gap, or nothing.
    void KeyCharacter(std::uint8_t c);

    // The elements of the patterns run together as one character (a prosign), then the
    // letter gap; nothing when no pattern has an element.
    void KeyPatterns(std::span<const std::uint8_t> patterns);

    // Writes samples of silence (a lead-in, a pause in the text), leaving the gap that comes
    // next as it would be without it.
    void EmitPause(std::int64_t samples);

    // The style keyed from the next element on, as in-text commands change it.
    const KeyingStyle& Style() const noexcept { return style_; }
    void Restyle(const KeyingStyle& style);
    // A new speed from the next element on; the rises of the style's QRQ go on from it.
    void SetSpeed(std::int32_t words_per_minute);

    // The letters per minute keyed now: the style's, with the QRQ rises so far (up to
    // kQrqTopTempo).
    std::int32_t Tempo() const;

    // Samples written since the keyer was made, the header not counted.
    std::int64_t SampleCount() const noexcept { return sample_count_; }

    // The rate of the last element keyed, or of the keyer's start. An element met at a
    // negative rate raises NegativeRateError and writes nothing.
    std::int32_t KeyedSampleRate() const noexcept { return keyed_sample_rate_; }

    // Called before each element and each gap is written, with its samples, once the room
    // for them is checked: a caller may end the job there by raising, or begin a new file.
    void BeforeEachWrite(std::function<void(std::int64_t)> hook) {
        before_write_ = std::move(hook);
    }

    // Bursts of up to this many bytes are kept and copied from then on; 0 makes every burst
    // afresh, as the reference that the kept ones are measured against.
    void KeepBurstsUpTo(std::size_t bytes) { bursts_ = BurstCache(bytes); }

    // The tones kept for a hand's keying, whose lengths vary.
    static constexpr std::size_t kHandBurstBytes = 8 * 1024 * 1024;

private:
    // At a character's start: the rises of QRQ that the sound so far has earned.
    void BeginCharacter();
    // The settings that sound now: the style's pitch and amplitude instead of the settings'.
    GeneratorSettings Sounding() const;
    void KeyElements(std::uint8_t p);
    // Raises NegativeRateError for a negative rate; otherwise notes the rate as keyed.
    void TakeSampleRate();
    // The style's gaps at the settings of this moment, formed again only when the rate or the
    // tempo has changed since: the rounding they take costs more than a short element.
    const KeyingGaps& Gaps();
    // A tone of tone_units units and the unit of silence after it.
    void EmitElement(std::int32_t tone_units);
    void EmitSilence(std::int64_t samples);
    // A tone element of m samples in the style, from the bursts kept for these settings; a
    // hand's tones come in a few hundred lengths, each kept as any other burst.
    void WriteBurst(std::int32_t m);
    // A gap of the style's spacing, as the hand keys it.
    std::int64_t Spaced(std::int64_t samples);
    void CheckRoomFor(std::int64_t samples) const;

    SampleSink& sink_;
    const GeneratorSettings& settings_;
    KeyingStyle style_;
    std::int64_t sample_limit_;
    std::int64_t rise_period_;
    std::int64_t next_rise_;
    std::int64_t rises_ = 0;  // of QRQ since the start or the last speed set
    std::int64_t sample_count_ = 0;
    BurstCache bursts_;
    ToneBurstMaker burst_maker_;
    std::optional<HandTiming> hand_;
    std::function<void(std::int64_t)> before_write_;
    std::optional<KeyingGaps> gaps_;
    std::int32_t gaps_rate_ = 0;
    std::int32_t gaps_tempo_ = 0;
    // Whether the last thing keyed was a letter gap: a word gap after it only completes it.
    bool after_letter_ = false;
    std::int32_t keyed_sample_rate_;
};

}  // namespace tolvek
