// Playback on the sound server that PULSE_SERVER names (bench/playback.sh starts one of its
// own with a null sink): how soon the first sound plays, how far behind the ear the keyer is,
// and how often the stream runs dry while a lesson plays in real time.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "cli/pipeline/band_output.h"
#include "cli/play/playback_output.h"
#include "cli/play/pulse_playback.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/generator_settings.h"

namespace tolvek {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(std::chrono::microseconds time) {
    return static_cast<double>(time.count()) / 1000.0;
}

// From nothing to the first samples playing: the connection, the stream, and the server's
// start once it holds its first block (a dit at 8000 Hz, written as the keyer writes it).
void BM_FirstSound(benchmark::State& state) {
    const std::vector<std::int16_t> dit(480, 8000);
    double connect = 0;
    double started = 0;
    double latency = 0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        try {
            cli::PulsePlayback playback;
            const Clock::time_point connected = Clock::now();
            playback.Open(8000);
            while (!playback.start_delay()) {
                playback.Write(dit);
            }
            const auto open =
                std::chrono::duration_cast<std::chrono::microseconds>(connected - begin);
            connect += Milliseconds(open);
            started += Milliseconds(open + *playback.start_delay());
            latency += Milliseconds(playback.Latency());
            playback.Drop();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["connect_ms"] = connect / runs;
    state.counters["first_sound_ms"] = started / runs;
    state.counters["latency_ms"] = latency / runs;
}
BENCHMARK(BM_FirstSound)->Unit(benchmark::kMillisecond)->Iterations(20);

// A lesson of 20 seconds played in real time, as --play plays it, while the machine does
// whatever else it does: the underruns, and the sound's time against the wall's.
void BM_PlayedLesson(benchmark::State& state) {
    GeneratorSettings settings;
    settings.Tempo = 150;
    std::string text;
    while (text.size() < 60) {
        text += "PARIS CQ ";
    }
    std::int64_t underruns = 0;
    for (auto _ : state) {
        try {
            cli::PulsePlayback playback;
            cli::PlaybackOutput output(playback);
            JobEvents events;
            RenderString(settings, text, output, events);
            underruns += playback.underruns();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.counters["underruns"] = static_cast<double>(underruns);
}
BENCHMARK(BM_PlayedLesson)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Ctrl+C while tolvek-cli plays a long string: the time from the signal to the program's end,
// the stream dropped on the way.
void BM_StopByCtrlC(benchmark::State& state) {
    std::vector<std::string> args = {TOLVEK_CLI_PATH, "string", "--play"};
    args.insert(args.end(), 20, "PARIS");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    double stop = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("tolvek-cli did not start");
            return;
        }
        // Well into the sound, its handlers long in place.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Clock::time_point signalled = Clock::now();
        ::kill(child, SIGINT);
        int status = 0;
        ::waitpid(child, &status, 0);
        stop += Milliseconds(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - signalled));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 128 + SIGINT) {
            state.SkipWithError("tolvek-cli did not end as stopped");
            return;
        }
    }
    state.counters["stop_ms"] = stop / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StopByCtrlC)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
}  // namespace tolvek
