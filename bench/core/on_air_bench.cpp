// Time per sample of a transmitter's chirp and a hand's fist next to the clean keying of the
// same text: a chirp's bursts are kept like the clean ones, a fist's are each made afresh.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/bench_files.h"
#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

// Five keying styles are timed on the same text, keyed straight into a writer on the null device
// with no band stage between. The styles share a 5 ms ramp, so a case differs from the clean one
// only by the chirp, weight or fist it adds. The keyer's count of samples gives the time per
// sample.
constexpr const char* kText =
    "CQ CQ DE DL1ABC DL1ABC K = UR RST 599 5NN = NAME HANS = QTH BERLIN = HW? 1234567890 ";

void KeyOnAir(benchmark::State& state, const KeyingStyle& style) {
    GeneratorSettings settings;
    settings.SampleRate = 11025;
    const std::string text = kText;
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        MorseKeyer keyer(writer, settings, style);
        // One keyer keys all ten rounds, 840 characters in an iteration, which spreads the cost of
        // setting up the keyer and writer over more sound. The space that ends the text parts the
        // last digit of one round from the first letter of the next.
        for (int round = 0; round < 10; ++round) {
            for (const char c : text) {
                keyer.KeyCharacter(static_cast<std::uint8_t>(c));
            }
        }
        writer.CloseOutput();
        samples += keyer.SampleCount();
    }
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OnAirClean(benchmark::State& state) {
    KeyOnAir(state, {.ramp_ms = 5});
}
BENCHMARK(BM_OnAirClean)->Unit(benchmark::kMillisecond);

void BM_OnAirChirp(benchmark::State& state) {
    KeyOnAir(state, {.ramp_ms = 5, .chirp_hz = 80});
}
BENCHMARK(BM_OnAirChirp)->Unit(benchmark::kMillisecond);

void BM_OnAirWeight(benchmark::State& state) {
    KeyOnAir(state, {.ramp_ms = 5, .weight_percent = 20});
}
BENCHMARK(BM_OnAirWeight)->Unit(benchmark::kMillisecond);

void BM_OnAirFist(benchmark::State& state) {
    KeyOnAir(state, {.ramp_ms = 5, .fist_percent = 15, .fist_seed = 1});
}
BENCHMARK(BM_OnAirFist)->Unit(benchmark::kMillisecond);

void BM_OnAirFistAndChirp(benchmark::State& state) {
    // Chirp, fist and seed match the single cases above, so the three results can be set side by
    // side.
    KeyOnAir(state, {.ramp_ms = 5, .chirp_hz = 80, .fist_percent = 15, .fist_seed = 1});
}
BENCHMARK(BM_OnAirFistAndChirp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvek
