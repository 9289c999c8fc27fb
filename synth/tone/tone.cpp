#include "synth/tone/tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "synth/settings/errors.h"
#include "synth/tone/extended_precision.h"
#include "synth/tone/fast_tone.h"

namespace tolvek {

std::int32_t AmplitudeFromVolume(std::int32_t volume) {
    const double quotient = static_cast<double>(std::int64_t{volume} * 32767) / 100.0;
    return static_cast<std::int32_t>(std::nearbyint(quotient));
}

std::int32_t UnitLength(const GeneratorSettings& settings) {
    return UnitLengthAt(settings.SampleRate, settings.Tempo);
}

std::int32_t UnitLengthAt(std::int32_t sample_rate, std::int32_t tempo) {
    if (tempo == 0) {
        throw DivisionByZeroError();
    }
    const long double quotient =
        static_cast<long double>(std::int64_t{6} * sample_rate) / static_cast<long double>(tempo);
    // Only a rate changed in the middle of a job can leave 32 bits; such a unit is clamped,
    // and the keyer's size limit then stops the job.
    constexpr long double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr long double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::nearbyintl(quotient), kLowest, kHighest));
}

double ToneValue(const GeneratorSettings& settings, std::int32_t k) {
    if (settings.SampleRate == 0) {
        throw DivisionByZeroError();
    }
    const long double a = static_cast<long double>(settings.Pitch) * kTwoPi;
    const long double b = a / static_cast<long double>(settings.SampleRate);
    const long double x = b * static_cast<long double>(k);
    const long double s = std::sin(x);
    const long double p = s * static_cast<long double>(settings.Amplitude);
    return static_cast<double>(p);
}

namespace {

// Samples are made into a block on the stack and handed to the sink a block at a time; a
// steady tone's first period, made in full in every block, is a small part of one.
constexpr std::size_t kBlockSize = std::size_t{1} << 15;
using SampleBlock = std::array<std::int16_t, kBlockSize>;

// Samples 1 to count of a tone whose settings cannot change meanwhile, a block at a time.
void WriteSteadyTone(SampleSink& sink, const GeneratorSettings& settings, std::int64_t count,
                     const EventPump& between_blocks = {}) {
    FastTone tone(settings);
    SampleBlock block;
    for (std::int64_t k = 1; k <= count; k += static_cast<std::int64_t>(block.size())) {
        if (between_blocks) {
            between_blocks();
        }
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(count - k + 1, static_cast<std::int64_t>(block.size())));
        const std::span<std::int16_t> samples(block.data(), size);
        tone.FillSteady(samples, k);
        sink.WriteSamples(samples);
    }
}

}  // namespace

void WriteToneBurst(SampleSink& sink, const GeneratorSettings& settings, std::int32_t m) {
    // No pump runs inside a burst, so its settings hold from its first sample to its last.
    WriteSteadyTone(sink, settings, m);
}

void WriteSilence(SampleSink& sink, std::int32_t m) {
    sink.WriteSilence(m);
}

void WriteSineSamples(SampleSink& sink, const GeneratorSettings& settings, std::int64_t count,
                      const EventPump& pump) {
    FastTone tone(settings);
    SampleBlock block;
    std::size_t used = 0;
    try {
        for (std::int64_t k = 1; k <= count; ++k) {
            pump();
            block[used++] = static_cast<std::int16_t>(tone.Sample(static_cast<std::int32_t>(k)));
            if (used == block.size()) {
                used = 0;
                sink.WriteSamples(block);
            }
        }
    } catch (...) {
        // What was made before the failure stays in the file; a failing sink has nothing
        // more to add to the first error.
        try {
            sink.WriteSamples(std::span(block.data(), used));
        } catch (...) {
        }
        throw;
    }
    sink.WriteSamples(std::span(block.data(), used));
}

void WriteSteadySineSamples(SampleSink& sink, const GeneratorSettings& settings, std::int64_t count,
                            const EventPump& between_blocks) {
    WriteSteadyTone(sink, settings, count, between_blocks);
}

}  // namespace tolvek
