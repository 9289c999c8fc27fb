#include "synth/morse/keying_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "synth/tone/tone.h"

namespace tolvek {

std::int32_t KeyingTempo(const GeneratorSettings& settings, const KeyingStyle& style) {
    if (style.words_per_minute == 0) {
        return settings.Tempo;
    }
    // Speeds far beyond any ear are held within 32 bits; their unit is 0 samples.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(
        std::clamp(std::int64_t{5} * style.words_per_minute, kLowest, kHighest));
}

std::int64_t QrqRisePeriod(const GeneratorSettings& settings, const KeyingStyle& style) {
    constexpr std::int64_t kSecondsPerMinute = 60;
    return std::max<std::int64_t>(
        std::int64_t{style.qrq_minutes} * kSecondsPerMinute * settings.SampleRate, 0);
}

std::int32_t QrqTempo(std::int32_t tempo, std::int64_t rises) {
    constexpr std::int64_t kRiseTempo = 5;
    if (tempo >= kQrqTopTempo) {
        return tempo;
    }
    const std::int64_t risen = tempo + kRiseTempo * std::min<std::int64_t>(rises, kQrqTopTempo);
    return static_cast<std::int32_t>(std::min<std::int64_t>(risen, kQrqTopTempo));
}

std::int64_t FarnsworthGapSamples(std::int32_t sample_rate, std::int32_t tempo,
                                  std::int32_t farnsworth_wpm, std::int32_t parts) {
    // Both products are exact integers well inside 64 bits, so the one division is the only
    // rounding before the rounding to a sample.
    const std::int64_t numerator = std::int64_t{parts} * sample_rate *
                                   (std::int64_t{60} * tempo - std::int64_t{186} * farnsworth_wpm);
    const std::int64_t denominator = std::int64_t{19} * farnsworth_wpm * tempo;
    const long double quotient =
        static_cast<long double>(numerator) / static_cast<long double>(denominator);
    return static_cast<std::int64_t>(std::nearbyintl(quotient));
}

std::int64_t MillisecondsToSamples(std::int32_t sample_rate, std::int32_t milliseconds) {
    const long double exact =
        static_cast<long double>(std::int64_t{sample_rate} * milliseconds) / 1000.0L;
    return std::max<std::int64_t>(static_cast<std::int64_t>(std::nearbyintl(exact)), 0);
}

KeyingGaps GapsOf(const GeneratorSettings& settings, const KeyingStyle& style) {
    KeyingGaps gaps = SpacingGapsOf(settings, style);
    const std::int64_t extra = std::int64_t{style.extra_word_units} * gaps.unit;
    gaps.word_after_letter += extra;
    gaps.word_alone += extra;
    return gaps;
}

KeyingGaps SpacingGapsOf(const GeneratorSettings& settings, const KeyingStyle& style) {
    const std::int32_t tempo = KeyingTempo(settings, style);
    // A negative unit (only a negative rate gives one) writes nothing.
    const std::int64_t n = std::max(UnitLengthAt(settings.SampleRate, tempo), 0);
    // Farnsworth only stretches: at or above the character speed it is standard spacing.
    if (style.farnsworth_wpm > 0 && std::int64_t{5} * style.farnsworth_wpm < tempo &&
        settings.SampleRate > 0) {
        const std::int64_t letter =
            FarnsworthGapSamples(settings.SampleRate, tempo, style.farnsworth_wpm, 3);
        const std::int64_t word =
            FarnsworthGapSamples(settings.SampleRate, tempo, style.farnsworth_wpm, 7);
        return {.unit = n,
                .letter_rest = std::max<std::int64_t>(letter - n, 0),
                .word_after_letter = std::max<std::int64_t>(word - std::max(letter, n), 0),
                .word_alone = word};
    }
    if (style.spacing == Spacing::kStandard || style.farnsworth_wpm > 0) {
        return {.unit = n, .letter_rest = 2 * n, .word_after_letter = 4 * n, .word_alone = 7 * n};
    }
    // The window's: 3 units more after a letter's last element, 7 for a word whatever came
    // before it.
    return {.unit = n, .letter_rest = 3 * n, .word_after_letter = 7 * n, .word_alone = 7 * n};
}

}  // namespace tolvek
