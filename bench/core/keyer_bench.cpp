// Time per sample of keyed Morse code: the keyer alone, and the text-file job on a
// text file on disk.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

// Two measurements share one pangram and one set of settings. The first keys a single line
// straight into a writer on the null device and takes its sample count from the keyer. The second
// runs the whole job from a text file to a WAV file, and works out its samples from the size of
// the result.
constexpr const char* kPangram = "The quick brown fox jumps over the lazy dog, 1234567890.\r\n";

GeneratorSettings BookSettings() {
    GeneratorSettings settings;
    settings.Tempo = 100;
    settings.SampleRate = 11025;
    return settings;
}

void SetTimePerSample(benchmark::State& state, std::int64_t samples) {
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KeyerToNullDevice(benchmark::State& state) {
    const GeneratorSettings settings = BookSettings();
    const std::string text = kPangram;
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        MorseKeyer keyer(writer, settings);
        for (const char c : text) {
            keyer.KeyCharacter(static_cast<std::uint8_t>(c));
        }
        writer.CloseOutput();
        samples += keyer.SampleCount();
    }
    SetTimePerSample(state, samples);
}
BENCHMARK(BM_KeyerToNullDevice)->Unit(benchmark::kMillisecond);

// 100 lines of the pangram, keyed into a file beside it.
void BM_TextJobToDisk(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const std::string text_path = folder.File("text.txt");
    {
        // The inner block closes the stream, so all 100 lines are flushed to the file before the
        // job reads it.
        std::ofstream text(text_path, std::ios::binary);
        for (int line = 0; line < 100; ++line) {
            text << kPangram;
        }
    }
    const std::string output_path = folder.File("text.wav");
    const GeneratorSettings settings = BookSettings();
    for (auto _ : state) {
        RenderTextFile(
            text_path, output_path, settings, [] {}, [](std::int32_t) {});
    }
    // Opened at its end, the file reports its size as the position.
    const auto bytes = static_cast<std::int64_t>(
        std::ifstream(output_path, std::ios::ate | std::ios::binary).tellg());
    // Two bytes make a sample, so 22050 bytes after the header are 11025 samples, one second at
    // this rate. The size is that of the last run's file, multiplied by the runs because each keys
    // the same text.
    SetTimePerSample(state, state.iterations() * (bytes - kHeaderSize) / 2);
}
// Real time makes the counter include waiting for the disk, not just CPU time.
BENCHMARK(BM_TextJobToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tolvek
