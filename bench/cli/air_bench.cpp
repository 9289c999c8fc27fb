// Time per sample of the band on the air: a keyed text clean, then faded, with crashes, with
// three other stations, and with all of them at once, into a WAV file on the null device.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bench/bench_files.h"
#include "cli/pipeline/other_stations.h"
#include "synth/band/band_sink.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

constexpr const char* kText = "CQ CQ DE DL1ABC DL1ABC PSE K 599 73 TU ";

void KeyOnTheAir(benchmark::State& state, const BandConditions& conditions) {
    GeneratorSettings settings;
    settings.SampleRate = 11025;
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        std::optional<cli::OtherStations> others;
        if (conditions.other_stations > 0) {
            others.emplace(conditions.other_stations, settings, settings.Tempo, conditions.seed);
        }
        BandSink band(writer, conditions, settings.SampleRate, settings.Pitch, settings.Amplitude,
                      others ? &*others : nullptr);
        SampleSink& sink = conditions.active() ? static_cast<SampleSink&>(band) : writer;
        MorseKeyer keyer(sink, settings);
        for (int round = 0; round < 4; ++round) {
            for (const char c : std::string(kText)) {
                keyer.KeyCharacter(static_cast<std::uint8_t>(c));
            }
        }
        writer.CloseOutput();
        samples += keyer.SampleCount();
    }
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AirClean(benchmark::State& state) {
    KeyOnTheAir(state, {});
}
BENCHMARK(BM_AirClean)->Unit(benchmark::kMillisecond);

void BM_AirFading(benchmark::State& state) {
    KeyOnTheAir(state, {.snr_db = std::nullopt, .seed = 1, .fading_db = 20});
}
BENCHMARK(BM_AirFading)->Unit(benchmark::kMillisecond);

void BM_AirCrashes(benchmark::State& state) {
    KeyOnTheAir(state, {.snr_db = std::nullopt, .seed = 1, .crashes_per_minute = 60});
}
BENCHMARK(BM_AirCrashes)->Unit(benchmark::kMillisecond);

void BM_AirThreeStations(benchmark::State& state) {
    KeyOnTheAir(state, {.snr_db = std::nullopt, .seed = 1, .other_stations = 3});
}
BENCHMARK(BM_AirThreeStations)->Unit(benchmark::kMillisecond);

void BM_AirAllAtOnce(benchmark::State& state) {
    KeyOnTheAir(state, {.snr_db = 6.0L,
                        .bandwidth_hz = 500,
                        .seed = 1,
                        .fading_db = 20,
                        .crashes_per_minute = 60,
                        .other_stations = 3});
}
BENCHMARK(BM_AirAllAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvek
