// One MP3 file's encoding on 1, 2, 4 and 8 encoders, for a keyed text with silences between
// its words and for the same text under noise, which fills them: both are cut into segments
// encoded at once, so that N encoders take about 1/N of one encoder's time. Wall-clock time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "bench/bench_files.h"
#include "cli/encode/mp3/mp3_writer.h"
#include "cli/process/encoder_pool.h"

namespace tolvek {
namespace {

constexpr std::int32_t kRate = 11025;
// Sixteen segments: two for each of eight encoders.
constexpr std::size_t kSamples = std::size_t{16} << 19;
// 20 words a minute: a unit of 60 ms; a word of "PARIS" is 50 units, the last 7 its gap.
constexpr std::size_t kUnit = kRate * 60 / 1000;
constexpr double kAmplitude = 16384;

// "PARIS" keyed again and again at 800 Hz: the units on, then off, as its timing has them.
std::vector<std::int16_t> KeyedText(bool noisy) {
    constexpr std::string_view kParis = "10111011101000101110100010100010101000000000";
    std::vector<std::int16_t> samples(kSamples);
    std::mt19937_64 random(1);
    // 6 dB: the noise's power a quarter of the keyed tone's.
    std::normal_distribution<double> noise(0.0, kAmplitude / std::numbers::sqrt2 / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool on = kParis[(i / kUnit) % (kParis.size() + 6)] == '1';
        double value = on ? kAmplitude * std::sin(2 * std::numbers::pi * 800 * i / kRate) : 0;
        if (noisy) {
            value = std::clamp(value * 0.5 + noise(random) * 0.5, -32767.0, 32767.0);
        }
        samples[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

void EncodeOnce(benchmark::State& state, bool noisy) {
    static const std::vector<std::int16_t> clean = KeyedText(false);
    static const std::vector<std::int16_t> noise = KeyedText(true);
    const std::vector<std::int16_t>& samples = noisy ? noise : clean;
    const bench::ScratchFolder folder;
    const auto jobs = static_cast<int>(state.range(0));
    cli::EncoderSettings settings;
    settings.without_silence = noisy;
    for (auto _ : state) {
        cli::EncoderPool pool(jobs);
        cli::Mp3Writer writer(folder.File("t.mp3"), kRate, settings, &pool);
        constexpr std::size_t kBlock = 1 << 15;
        for (std::size_t at = 0; at < samples.size(); at += kBlock) {
            writer.WriteSamples(
                std::span(samples).subspan(at, std::min(kBlock, samples.size() - at)));
        }
        writer.Close();
    }
    state.counters["seconds_of_sound"] = static_cast<double>(kSamples) / kRate;
}

void BM_Mp3Keyed(benchmark::State& state) {
    EncodeOnce(state, false);
}
BENCHMARK(BM_Mp3Keyed)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Mp3UnderNoise(benchmark::State& state) {
    EncodeOnce(state, true);
}
BENCHMARK(BM_Mp3UnderNoise)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvek
