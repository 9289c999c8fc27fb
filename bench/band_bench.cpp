// Time per sample of the band conditions: the keyed text through noise alone, the filter
// alone, and both, next to the plain keying.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bench/bench_files.h"
#include "synth/band/band_sink.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

// Each case hands a set of band conditions to KeyThrough, which keys the same short text into a
// wave writer on the null device. Samples pass through the band stage when the conditions are
// active and go straight to the writer otherwise. The keyer's own sample count then turns the
// measured time into time per sample.
constexpr const char* kText = "CQ CQ DE DL1ABC DL1ABC PSE K 599 73 TU ";

void KeyThrough(benchmark::State& state, const BandConditions& conditions) {
    GeneratorSettings settings;
    settings.SampleRate = 11025;
    const std::string text = kText;
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        BandSink band(writer, conditions, settings.SampleRate, settings.Pitch, settings.Amplitude);
        // The band stage is built either way, but inactive conditions keep it out of the path. The
        // cast gives both arms their common base type; without it the conditional would not
        // compile.
        SampleSink& sink = conditions.active() ? static_cast<SampleSink&>(band) : writer;
        MorseKeyer keyer(sink, settings);
        for (const char c : text) {
            keyer.KeyCharacter(static_cast<std::uint8_t>(c));
        }
        writer.CloseOutput();
        samples += keyer.SampleCount();
    }
    // The rate is inverted into seconds per sample: 1,000,000 samples in 0.05 s count as 50 ns.
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
