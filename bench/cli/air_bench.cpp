// Time per sample of the band on the air: a keyed text clean, then faded, with crashes, with
// three other stations, and with all of them at once, into a WAV file on the null device.
// Then a 30-minute text as tolvek-cli keys it into a WAV file on disk, clean and with all of
// it at once (noise, filter, fading, crashes, three stations, chirp and fist), each on the
// wall clock, the band's threads included; the counter air_over_clean is the ratio (at most
// 3 is the aim).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "cli/options/command_line.h"
#include "cli/pipeline/other_stations.h"
#include "cli/plan/run_planner.h"
#include "cli/run/run.h"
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

// Runs tolvek-cli's text command on the arguments after "text" and returns its wall seconds.
double SecondsOfRun(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"tolvek-cli", "text"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    cli::CommandLine command_line("bench");
    command_line.Parse(static_cast<int>(argv.size()), argv.data());
    const cli::RunPlan plan = cli::PlanRun(command_line.options());
    const auto start = std::chrono::steady_clock::now();
    if (cli::Run(plan, {}) != 0) {
        throw std::runtime_error("the run failed");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// About 31 minutes at 20 words per minute: 600 words of PARIS's length.
std::string ThirtyMinuteText() {
    std::string text;
    while (text.size() < 2800) {
        text += "CQ DE DL1ABC UR RST 599 599 NAME HANS QTH BERLIN HW? ";
    }
    return text;
}

void BM_ThirtyMinutesOnTheAirAgainstClean(benchmark::State& state) {
    const bench::ScratchFolder folder;
    const std::string text = folder.File("thirty.txt");
    std::ofstream(text, std::ios::binary) << ThirtyMinuteText();
    const std::string rate = std::to_string(state.range(0));
    const std::vector<std::string> clean{text,     "-o", folder.File("clean.wav"), "--wpm", "20",
                                         "--rate", rate, "--no-progress"};
    std::vector<std::string> air = clean;
    air[2] = folder.File("air.wav");
    for (const char* option :
         {"--noise", "6", "--bandwidth", "500", "--fading", "20", "--crashes", "10", "--qrm", "3",
          "--chirp", "50", "--fist", "10", "--seed", "1"}) {
        air.emplace_back(option);
    }
    double clean_s = 0;
    double air_s = 0;
    for (auto _ : state) {
        clean_s += SecondsOfRun(clean);
        air_s += SecondsOfRun(air);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["clean_s"] = clean_s / runs;
    state.counters["air_s"] = air_s / runs;
    state.counters["air_over_clean"] = air_s / clean_s;
}
BENCHMARK(BM_ThirtyMinutesOnTheAirAgainstClean)
    ->Arg(8000)
    ->Arg(11025)
    ->Arg(48000)
    ->Unit(benchmark::kSecond)
    ->Iterations(5);

}  // namespace
}  // namespace tolvek
