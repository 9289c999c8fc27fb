// Time per tone sample: the exact ToneValue, the fast path, and the whole sine-tone
// job into a file on disk.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/bench_files.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/fast_tone.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

// The longest tone the window gives: 100 seconds of 2500 Hz at 22050 Hz.
GeneratorSettings LongestTone() {
    GeneratorSettings settings;
    settings.Pitch = 2500;
    settings.SampleRate = 22050;
    settings.Amplitude = 32767;
    settings.SineSeconds = 100;
    return settings;
}

constexpr std::int32_t kLastK = 100 * 22050;

void SetTimePerSample(benchmark::State& state, std::int64_t samples) {
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExactToneValue(benchmark::State& state) {
    const GeneratorSettings settings = LongestTone();
    std::int32_t k = 0;
    for (auto _ : state) {
        k = k == kLastK ? 1 : k + 1;
        benchmark::DoNotOptimize(SampleWord(ToneValue(settings, k)));
    }
    SetTimePerSample(state, state.iterations());
}
BENCHMARK(BM_ExactToneValue);

void BM_FastTone(benchmark::State& state) {
    const GeneratorSettings settings = LongestTone();
    FastTone tone(settings);
    std::int32_t k = 0;
    for (auto _ : state) {
        k = k == kLastK ? 1 : k + 1;
        benchmark::DoNotOptimize(tone.Sample(k));
    }
    SetTimePerSample(state, state.iterations());
}
BENCHMARK(BM_FastTone);

// The steady path's blocks of the command line at the end of a 100-second tone, where k is
// largest, walking back over the tone's last blocks.
void FillSteadyTail(benchmark::State& state, const GeneratorSettings& settings) {
    FastTone tone(settings);
    std::array<std::int16_t, std::size_t{1} << 15> block;
    const std::int64_t last_start = std::int64_t{100} * settings.SampleRate - std::ssize(block) + 1;
    std::int64_t first = last_start;
    for (auto _ : state) {
        tone.FillSteady(block, first);
        benchmark::DoNotOptimize(block.data());
        first = first - std::ssize(block) < 1 ? last_start : first - std::ssize(block);
    }
    SetTimePerSample(state, state.iterations() * std::ssize(block));
}

// 2500 Hz at the rate given: the time per sample must not grow with the rate. At 22050 Hz
// and 1 MHz the period is copied, at 192000 Hz too, with four sines of exactly +-1/2 at a
// half in every 384 samples; at 21474836 Hz it is too long to copy and is rotated.
void BM_SteadyToneEndAtRate(benchmark::State& state) {
    GeneratorSettings settings = LongestTone();
    settings.SampleRate = static_cast<std::int32_t>(state.range(0));
    FillSteadyTail(state, settings);
}
BENCHMARK(BM_SteadyToneEndAtRate)->Arg(22050)->Arg(192000)->Arg(1000000)->Arg(21474836);

// The other kinds of tone, by pitch, rate and amplitude: an even amplitude at a copied
// period; rotated periods (1733 Hz at 1 MHz, as most pitches there), one of them with sines of
// +-1/2 at a half; and a copied period of 24 samples with four of them (2000 Hz at 48000 Hz).
void BM_SteadyToneEndOfKind(benchmark::State& state) {
    GeneratorSettings settings = LongestTone();
    settings.Pitch = static_cast<std::int32_t>(state.range(0));
    settings.SampleRate = static_cast<std::int32_t>(state.range(1));
    settings.Amplitude = static_cast<std::int32_t>(state.range(2));
    FillSteadyTail(state, settings);
}
BENCHMARK(BM_SteadyToneEndOfKind)
    ->Args({2500, 22050, 26214})
    ->Args({1733, 1000000, 32767})
    ->Args({1733, 192000, 32767})
    ->Args({2000, 48000, 32767});

// Everything included: the pump called per sample, the buffered writes, the file.
void BM_SineJobToDisk(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const std::string path = folder.File("sine.wav");
    const GeneratorSettings settings = LongestTone();
    std::int64_t pumped = 0;
    for (auto _ : state) {
        RenderSineTone(path, settings, [&pumped] { benchmark::DoNotOptimize(++pumped); });
    }
    SetTimePerSample(state, state.iterations() * kLastK);
}
BENCHMARK(BM_SineJobToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the command line runs it: no pump, so the samples are made a block at a time.
void BM_SineJobWithoutPumpToDisk(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const std::string path = folder.File("sine.wav");
    const GeneratorSettings settings = LongestTone();
    for (auto _ : state) {
        RenderSineTone(path, settings, EventPump{});
    }
    SetTimePerSample(state, state.iterations() * kLastK);
}
BENCHMARK(BM_SineJobWithoutPumpToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tolvek
