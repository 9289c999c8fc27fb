// Time per 16-bit word through the writer, one word at a time and as bulk silence.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/bench_files.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

constexpr std::int64_t kWords = 4 * 1024 * 1024;

// kIsRate divides the word count by the elapsed time and kInvert turns the result over, so the
// counter reads as seconds per word. Ten iterations, for example, count as 41,943,040 words.
void SetTimePerWord(benchmark::State& state) {
    state.counters["per_word"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kWords),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WriteWordToNullDevice(benchmark::State& state) {
    for (auto _ : state) {
        // A new writer in each iteration puts creating and closing the output inside the measured
        // time, spread over kWords words.
        WaveWriter writer;
        writer.CreateOutput(bench::kNullDevice);
        for (std::int64_t i = 0; i < kWords; ++i) {
            writer.WriteWord(static_cast<std::int32_t>(i));
        }
        writer.CloseOutput();
    }
    SetTimePerWord(state);
}
BENCHMARK(BM_WriteWordToNullDevice)->Unit(benchmark::kMillisecond);

void BM_WriteWordToDisk(benchmark::State& state) {
    // The folder is made outside the loop, so its set-up is not timed; each iteration creates the
    // same path anew.
    const bench::ScratchFolder folder;
    const std::string path = folder.File("words.wav");
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(path);
        for (std::int64_t i = 0; i < kWords; ++i) {
            writer.WriteWord(static_cast<std::int32_t>(i));
        }
        writer.CloseOutput();
    }
    SetTimePerWord(state);
}
// Wall-clock time also counts waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_WriteWordToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteZeroWordsToDisk(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const std::string path = folder.File("silence.wav");
    for (auto _ : state) {
        WaveWriter writer;
        writer.CreateOutput(path);
        // In pieces the size of the keyer's word gaps (7 units at 11025 Hz, tempo 100).
        constexpr std::int64_t kGap = 4634;
        // The minimum cuts the last piece, so exactly kWords words are written: 905 full gaps make
        // 4,193,770, and the 906th call writes the remaining 534.
        for (std::int64_t left = kWords; left > 0; left -= kGap) {
            writer.WriteZeroWords(std::min(left, kGap));
        }
        writer.CloseOutput();
    }
    SetTimePerWord(state);
}
BENCHMARK(BM_WriteZeroWordsToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tolvek
