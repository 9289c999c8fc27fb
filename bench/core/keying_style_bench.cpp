// Time per sample of the learners' keying next to the window's: the same text keyed with
// standard spacing, with soft edges, and with the extended charset.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/bench_files.h"
#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "synth/text/text_decoder.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

// Each case keys the same text in another keying style. The bytes go one by one through a text
// decoder, which passes them on to the keyer, and both are built from the same style. Everything
// is made anew in each iteration, and the cases are compared by time per sample.
constexpr const char* kText = "Grüße aus Köln, <AR> the quick brown fox 1234567890.\r\n";

void KeyText(benchmark::State& state, const KeyingStyle& style) {
    GeneratorSettings settings;
    settings.SampleRate = 11025;
    const std::string text = kText;
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        MorseKeyer keyer(writer, settings, style);
        TextDecoder decoder(style, settings.SampleRate);
        // The decoder gets single bytes, not characters: in UTF-8 the ü arrives as two, 0xC3 and
        // 0xBC. The cast keeps them in 0 to 255 where char is signed.
        for (const char c : text) {
            decoder.Feed(static_cast<std::uint8_t>(c), keyer);
        }
        // Finish is handed the keyer as well, so it must come before the output is closed and the
        // samples are counted.
        decoder.Finish(keyer);
        writer.CloseOutput();
        samples += keyer.SampleCount();
    }
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KeyingWindowStyle(benchmark::State& state) {
    KeyText(state, {});
}
BENCHMARK(BM_KeyingWindowStyle)->Unit(benchmark::kMillisecond);

void BM_KeyingStandardSpacing(benchmark::State& state) {
    KeyText(state, {.words_per_minute = 20, .spacing = Spacing::kStandard});
}
BENCHMARK(BM_KeyingStandardSpacing)->Unit(benchmark::kMillisecond);

void BM_KeyingFiveMillisecondRamp(benchmark::State& state) {
    KeyText(state, {.ramp_ms = 5});
}
BENCHMARK(BM_KeyingFiveMillisecondRamp)->Unit(benchmark::kMillisecond);

void BM_KeyingExtendedCharset(benchmark::State& state) {
    KeyText(state, {.charset = Charset::kExtended});
}
BENCHMARK(BM_KeyingExtendedCharset)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvek
