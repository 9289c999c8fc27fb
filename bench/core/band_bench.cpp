// Time per sample of the band conditions: the Gaussian source and the receiver's filter on
// their own, the whole stage on a steady tone and on silence, and the keyed text through noise
// alone, the filter alone, and both, next to the plain keying.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "synth/band/band_filter.h"
#include "synth/band/band_sink.h"
#include "synth/band/stream_filter.h"
#include "synth/morse/morse_keyer.h"
#include "synth/random/gaussian_noise.h"
#include "synth/settings/generator_settings.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

constexpr const char* kText = "CQ CQ DE DL1ABC DL1ABC PSE K 599 73 TU ";
constexpr std::size_t kBlock = 4096;

void SetTimePerSample(benchmark::State& state, std::int64_t samples) {
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The noise in blocks, as the stage draws it.
void BM_GaussianNoise(benchmark::State& state) {
    GaussianNoise noise(1);
    std::vector<double> block(kBlock);
    for (auto _ : state) {
        noise.Fill(block, 1);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    SetTimePerSample(state, state.iterations() * static_cast<std::int64_t>(kBlock));
}
BENCHMARK(BM_GaussianNoise);

// The filter of --bandwidth 500 on noise, per sample: one recursion waits on the last.
void BM_StreamFilter(benchmark::State& state) {
    StreamFilter filter(BandFilter(11025, 800, 500));
    GaussianNoise noise(1);
    std::vector<double> block(kBlock);
    noise.Fill(block, 1000);
    std::vector<double> samples(kBlock);
    for (auto _ : state) {
        samples = block;
        filter.Run(samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    SetTimePerSample(state, state.iterations() * static_cast<std::int64_t>(kBlock));
}
BENCHMARK(BM_StreamFilter);

// The whole stage of --noise 6 --bandwidth 500 on a tone that never stops, or on silence only,
// into a sink that takes the samples and does nothing.
class IdleSink final : public SampleSink {
public:
    void WriteSamples(std::span<const std::int16_t> samples) override {
        benchmark::DoNotOptimize(samples.data());
    }
    void WriteSilence(std::int64_t count) override { benchmark::DoNotOptimize(count); }
};

void PassThroughStage(benchmark::State& state, const BandConditions& conditions, bool tone) {
    IdleSink idle;
    BandSink band(idle, conditions, 11025, 800, 26214);
    std::vector<std::int16_t> samples(kBlock);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(i % 14 < 7 ? 20000 : -20000);
    }
    for (auto _ : state) {
        if (tone) {
            band.WriteSamples(samples);
        } else {
            band.WriteSilence(static_cast<std::int64_t>(kBlock));
        }
    }
    SetTimePerSample(state, state.iterations() * static_cast<std::int64_t>(kBlock));
}

void BM_BandStageOnTone(benchmark::State& state) {
    PassThroughStage(state, {.snr_db = 6.0L, .bandwidth_hz = 500}, true);
}
BENCHMARK(BM_BandStageOnTone);

void BM_BandStageOnSilence(benchmark::State& state) {
    PassThroughStage(state, {.snr_db = 6.0L, .bandwidth_hz = 500}, false);
}
BENCHMARK(BM_BandStageOnSilence);

// Silence through the filter alone passes on as silence once the filter is at rest.
void BM_BandFilterOnSilence(benchmark::State& state) {
    PassThroughStage(state, {.snr_db = std::nullopt, .bandwidth_hz = 500}, false);
}
BENCHMARK(BM_BandFilterOnSilence);

void KeyThrough(benchmark::State& state, const BandConditions& conditions) {
    GeneratorSettings settings;
    settings.SampleRate = 11025;
    const std::string text = kText;
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        BandSink band(writer, conditions, settings.SampleRate, settings.Pitch, settings.Amplitude);
        SampleSink& sink = conditions.active() ? static_cast<SampleSink&>(band) : writer;
        MorseKeyer keyer(sink, settings);
        for (const char c : text) {
            keyer.KeyCharacter(static_cast<std::uint8_t>(c));
        }
        writer.CloseOutput();
        samples += keyer.SampleCount();
    }
    SetTimePerSample(state, samples);
}

void BM_BandNone(benchmark::State& state) {
    KeyThrough(state, {});
}
BENCHMARK(BM_BandNone)->Unit(benchmark::kMillisecond);

void BM_BandNoise(benchmark::State& state) {
    KeyThrough(state, {.snr_db = 3.0L});
}
BENCHMARK(BM_BandNoise)->Unit(benchmark::kMillisecond);

void BM_BandFilter(benchmark::State& state) {
    KeyThrough(state, {.snr_db = std::nullopt, .bandwidth_hz = 500});
}
BENCHMARK(BM_BandFilter)->Unit(benchmark::kMillisecond);

void BM_BandNoiseAndFilter(benchmark::State& state) {
    KeyThrough(state, {.snr_db = 3.0L, .bandwidth_hz = 500});
}
BENCHMARK(BM_BandNoiseAndFilter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvek
