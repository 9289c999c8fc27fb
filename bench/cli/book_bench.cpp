// What reading an EPUB book costs beside keying it: the book read (unpacked, parsed, its text
// taken and cut into chapters) and its text keyed into a WAV file on disk at the defaults,
// each timed, with the reading's share of the keying as the counter reading_share (at most
// 0.05 is the aim).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "cli/books/book.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/generator_settings.h"

namespace tolvek {
namespace {

// A book Debian ships (debian-history, English), with its chapters and tables.
constexpr const char* kBook = "/usr/share/doc/debian-history/docs/project-history.en.epub";

double SecondsOf(const std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_BookReadAgainstKeyed(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const std::string text_path = folder.File("book.txt");
    const GeneratorSettings settings;
    double reading = 0;
    double keying = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const cli::Book book = cli::ReadBook(kBook);
        const auto read = std::chrono::steady_clock::now();
        state.PauseTiming();
        std::ofstream(text_path, std::ios::binary) << book.text;
        state.ResumeTiming();
        const auto written = std::chrono::steady_clock::now();
        RenderTextFile(text_path, folder.File("book.wav"), settings, {}, {});
        const auto keyed = std::chrono::steady_clock::now();
        reading += SecondsOf(read - start);
        keying += SecondsOf(keyed - written);
    }
    state.counters["reading_s"] = reading / static_cast<double>(state.iterations());
    state.counters["keying_s"] = keying / static_cast<double>(state.iterations());
    state.counters["reading_share"] = reading / keying;
}
BENCHMARK(BM_BookReadAgainstKeyed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tolvek
