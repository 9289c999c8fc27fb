#include "synth/tone/tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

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

// Samples are made a steady block at a time; a steady tone's first period, made in full in
// every block, is a small part of one.
constexpr std::size_t kBlockSize = std::size_t{1} << 15;
using SampleBlock = std::array<std::int16_t, kBlockSize>;

// The sine job hands the sink runs of the writer's whole buffer, which go to the file without
// a copy.
constexpr std::size_t kSineRunSize = WaveWriter::kBufferSize / sizeof(std::int16_t);
static_assert(kSineRunSize % kBlockSize == 0);

// Samples 1 to count of a tone whose settings cannot change meanwhile, made into run a steady
// block at a time and handed to the sink a run at a time.
void WriteSteadyTone(SampleSink& sink, const GeneratorSettings& settings, std::int64_t count,
                     std::span<std::int16_t> run, const EventPump& between_runs = {}) {
    FastTone tone(settings);
    for (std::int64_t k = 1; k <= count; k += std::ssize(run)) {
        if (between_runs) {
            between_runs();
        }
        const auto size =
            static_cast<std::size_t>(std::min<std::int64_t>(count - k + 1, std::ssize(run)));
        for (std::size_t start = 0; start < size; start += kBlockSize) {
            tone.FillSteady(run.subspan(start, std::min(kBlockSize, size - start)),
                            k + static_cast<std::int64_t>(start));
        }
        sink.WriteSamples(run.first(size));
    }
}

}  // namespace

void WriteToneBurst(SampleSink& sink, const GeneratorSettings& settings, std::int32_t m) {
    // No pump runs inside a burst, so its settings hold from its first sample to its last.
    SampleBlock block;
    WriteSteadyTone(sink, settings, m, block);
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
    std::vector<std::int16_t> run(static_cast<std::size_t>(std::min<std::int64_t>(
        std::max<std::int64_t>(count, 0), static_cast<std::int64_t>(kSineRunSize))));
    WriteSteadyTone(sink, settings, count, run, between_blocks);
}

}  // namespace tolvek
