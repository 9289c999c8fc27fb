// Compares the fast tone path with ToneValue on every sample of every burst the window's
// ranges give (pitches 500 to 2500 Hz at 8000, 11025 and 22050 Hz, k up to 3 units at
// tempo 30), on whole 100-second tones, sample by sample and in steady blocks, and on whole
// 100-second tones at high rates up to the largest a WAV file holds, whose 2^31 samples are
// spread over the machine's cores; reports the fallbacks and the largest error. Exits with
// status 1 when any sample differs.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "synth/settings/generator_settings.h"
#include "synth/tone/extended_precision.h"
#include "synth/tone/fast_tone.h"
#include "synth/tone/tone.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

constexpr std::int32_t kRates[] = {8000, 11025, 22050};

struct Tally {
    std::int64_t samples = 0;
    std::int64_t mismatches = 0;
    std::int64_t fallbacks = 0;
    // Samples whose sine is exactly +-1/2, decided without ToneValue.
    std::int64_t half_sines = 0;
    // The largest distance between the fast value and ToneValue, in sample steps.
    double largest_value_error = 0.0;
    // The largest distance between the fast sine and the extended-precision one; below 0
    // where the sine is not compared on its own.
    long double largest_sine_error = -1.0L;

    void Compare(const GeneratorSettings& settings, FastTone& tone, std::int32_t k) {
        const std::int32_t fast = tone.Sample(k);
        const double exact_value = ToneValue(settings, k);
        ++samples;
        if (fast != SampleWord(exact_value)) {
            ++mismatches;
            std::printf("MISMATCH pitch %d rate %d amplitude %d k %d: %d, exact %d\n",
                        settings.Pitch, settings.SampleRate, settings.Amplitude, k, fast,
                        SampleWord(exact_value));
        }
        // The value the fast path rounds, and its sine against the extended-precision one.
        const double value = tone.FastValue(k);
        const long double x = static_cast<long double>(settings.Pitch) * kTwoPi /
                              static_cast<long double>(settings.SampleRate) *
                              static_cast<long double>(k);
        const double sine = value / static_cast<double>(settings.Amplitude);
        largest_value_error = std::fmax(largest_value_error, std::fabs(value - exact_value));
        largest_sine_error = std::fmax(largest_sine_error, std::fabs(sine - std::sin(x)));
    }
};

void CompareBursts(Tally& tally, std::int32_t amplitude) {
    for (const std::int32_t rate : kRates) {
        for (std::int32_t pitch = 500; pitch <= 2500; ++pitch) {
            GeneratorSettings settings;
            settings.Tempo = 30;
            settings.SampleRate = rate;
            settings.Pitch = pitch;
            settings.Amplitude = amplitude;
            FastTone tone(settings);
            const std::int32_t longest = 3 * UnitLength(settings);
            for (std::int32_t k = 1; k <= longest; ++k) {
                tally.Compare(settings, tone, k);
            }
            tally.fallbacks += tone.fallback_count();
            // The whole dah in one call, as WriteToneBurst makes it.
            FastTone steady(settings);
            std::vector<std::int16_t> burst(static_cast<std::size_t>(longest));
            steady.FillSteady(burst, 1);
            for (std::int32_t k = 1; k <= longest; ++k) {
                const std::int32_t exact = SampleWord(ToneValue(settings, k));
                if (burst[static_cast<std::size_t>(k - 1)] != static_cast<std::int16_t>(exact)) {
                    ++tally.mismatches;
                    std::printf(
                        "MISMATCH steady burst pitch %d rate %d amplitude %d k %d: %d, "
                        "exact %d\n",
                        pitch, rate, amplitude, k, burst[static_cast<std::size_t>(k - 1)], exact);
                }
            }
            tally.fallbacks += steady.fallback_count();
        }
    }
}

GeneratorSettings LoudestTone(std::int32_t pitch, std::int32_t rate) {
    GeneratorSettings settings;
    settings.SampleRate = rate;
    settings.Pitch = pitch;
    settings.Amplitude = 32767;
    return settings;
}

void CompareWholeTone(Tally& tally, std::int32_t pitch, std::int32_t rate) {
    const GeneratorSettings settings = LoudestTone(pitch, rate);
    FastTone tone(settings);
    const std::int32_t count = 100 * rate;
    for (std::int32_t k = 1; k <= count; ++k) {
        tally.Compare(settings, tone, k);
    }
    tally.fallbacks += tone.fallback_count();
}

// The same tones in the blocks of a job without a pump, periods repeated.
void CompareWholeSteadyTone(Tally& tally, std::int32_t pitch, std::int32_t rate) {
    const GeneratorSettings settings = LoudestTone(pitch, rate);
    FastTone tone(settings);
    const std::int32_t count = 100 * rate;
    std::array<std::int16_t, 4096> block;
    for (std::int32_t first = 1; first <= count; first += static_cast<std::int32_t>(block.size())) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int32_t>(count - first + 1, static_cast<std::int32_t>(block.size())));
        tone.FillSteady(std::span(block.data(), size), first);
        for (std::size_t i = 0; i < size; ++i) {
            const std::int32_t k = first + static_cast<std::int32_t>(i);
            const std::int32_t exact = SampleWord(ToneValue(settings, k));
            ++tally.samples;
            if (block[i] != static_cast<std::int16_t>(exact)) {
                ++tally.mismatches;
                std::printf("MISMATCH steady pitch %d rate %d k %d: %d, exact %d\n", pitch, rate, k,
                            block[i], exact);
            }
        }
    }
    tally.fallbacks += tone.fallback_count();
}

// The largest rate whose 100-second tone a WAV file holds.
constexpr std::int32_t kLargestWaveRate = static_cast<std::int32_t>(kMaxSampleCount / 100);

// Samples first to last of a tone, each made by Sample and by FillSteady in the command
// line's blocks and compared with one ToneValue.
void CompareToneRange(Tally& tally, const GeneratorSettings& settings, std::int32_t first,
                      std::int32_t last) {
    FastTone single(settings);
    FastTone steady(settings);
    std::vector<std::int16_t> block(std::size_t{1} << 15);
    for (std::int32_t start = first; start <= last;
         start += static_cast<std::int32_t>(block.size())) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(std::int64_t{last} - start + 1, std::ssize(block)));
        const std::span<std::int16_t> blocks(block.data(), size);
        steady.FillSteady(blocks, start);
        for (std::size_t i = 0; i < size; ++i) {
            const std::int32_t k = start + static_cast<std::int32_t>(i);
            const double exact_value = ToneValue(settings, k);
            const std::int32_t exact = SampleWord(exact_value);
            const std::int32_t fast = single.Sample(k);
            ++tally.samples;
            if (fast != exact || blocks[i] != static_cast<std::int16_t>(exact)) {
                ++tally.mismatches;
                std::printf("MISMATCH pitch %d rate %d k %d: %d, steady %d, exact %d\n",
                            settings.Pitch, settings.SampleRate, k, fast, blocks[i], exact);
            }
            tally.largest_value_error =
                std::fmax(tally.largest_value_error, std::fabs(single.FastValue(k) - exact_value));
        }
    }
    tally.fallbacks += single.fallback_count() + steady.fallback_count();
    tally.half_sines += single.half_sine_count() + steady.half_sine_count();
}

// A whole 100-second tone, its samples cut into one run per core.
void CompareHighRateTone(Tally& tally, std::int32_t pitch, std::int32_t rate,
                         std::int32_t amplitude = 32767) {
    GeneratorSettings settings = LoudestTone(pitch, rate);
    settings.Amplitude = amplitude;
    const std::int32_t count = 100 * rate;
    const std::int32_t runs =
        std::max(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
    std::vector<Tally> tallies(static_cast<std::size_t>(runs));
    std::vector<std::thread> threads;
    for (std::int32_t run = 0; run < runs; ++run) {
        const std::int32_t first = 1 + static_cast<std::int32_t>(std::int64_t{count} * run / runs);
        const std::int32_t last = static_cast<std::int32_t>(std::int64_t{count} * (run + 1) / runs);
        threads.emplace_back(CompareToneRange, std::ref(tallies[static_cast<std::size_t>(run)]),
                             std::cref(settings), first, last);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Tally& part : tallies) {
        tally.samples += part.samples;
        tally.mismatches += part.mismatches;
        tally.fallbacks += part.fallbacks;
        tally.half_sines += part.half_sines;
        tally.largest_value_error = std::fmax(tally.largest_value_error, part.largest_value_error);
    }
}

void Report(const char* what, const Tally& tally, double seconds) {
    std::printf(
        "%s: %lld samples, %lld differ, %lld fallbacks, %lld sines of +-1/2 decided, largest "
        "value error %.3g, ",
        what, static_cast<long long>(tally.samples), static_cast<long long>(tally.mismatches),
        static_cast<long long>(tally.fallbacks), static_cast<long long>(tally.half_sines),
        tally.largest_value_error);
    if (tally.largest_sine_error >= 0.0L) {
        std::printf("largest sine error %.3Lg, ", tally.largest_sine_error);
    }
    std::printf("%.1f s\n", seconds);
}

template <typename Run>
Tally Timed(const char* what, Run run) {
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    run(tally);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Report(what, tally, took.count());
    std::fflush(stdout);
    return tally;
}

}  // namespace
}  // namespace tolvek

namespace tolvek {
namespace {

// Every burst and the whole tones at the window's three rates; the count of differing samples.
std::int64_t CompareWindowRates() {
    std::int64_t mismatches = 0;
    // The loudest and the default amplitude; an error grows with the amplitude.
    for (const std::int32_t amplitude : {32767, 26214}) {
        const std::string what = "bursts at amplitude " + std::to_string(amplitude);
        mismatches += Timed(what.c_str(), [amplitude](Tally& tally) {
                          CompareBursts(tally, amplitude);
                      }).mismatches;
    }
    mismatches += Timed("whole 100-second tones", [](Tally& tally) {
                      for (const std::int32_t pitch : {500, 800, 1733, 2500}) {
                          for (const std::int32_t rate : kRates) {
                              CompareWholeTone(tally, pitch, rate);
                          }
                      }
                  }).mismatches;
    mismatches += Timed("whole 100-second tones in steady blocks", [](Tally& tally) {
                      for (const std::int32_t pitch : {500, 800, 1733, 2500}) {
                          for (const std::int32_t rate : kRates) {
                              CompareWholeSteadyTone(tally, pitch, rate);
                          }
                      }
                  }).mismatches;
    return mismatches;
}

// Whole 100-second tones at high rates. 2500 Hz, whose x grows the most, at every rate; beside
// it at the lower rates tones whose period the steady path repeats (500 Hz at 384000 Hz) and
// ones it cannot (1733 Hz). 2.66e9 samples in all, most of them at the largest rate.
std::int64_t CompareHighRates() {
    struct HighRateTone {
        std::int32_t rate;
        std::initializer_list<std::int32_t> pitches;
    };
    const HighRateTone tones[] = {
        {384000, {500, 1733, 2500}},
        {1000000, {1733, 2500}},
        {2000000, {2500}},
        {kLargestWaveRate, {2500}},
    };
    std::int64_t mismatches = 0;
    for (const HighRateTone& tone : tones) {
        for (const std::int32_t pitch : tone.pitches) {
            const std::string what = "100-second tone of " + std::to_string(pitch) + " Hz at " +
                                     std::to_string(tone.rate) + " Hz, both ways";
            mismatches += Timed(what.c_str(), [&](Tally& tally) {
                              CompareHighRateTone(tally, pitch, tone.rate);
                          }).mismatches;
        }
    }
    return mismatches;
}

// Whole 100-second tones of each kind that the steady path makes in its own way, each at an
// odd amplitude, which puts a sine of +-1/2 at a half: periods that are copied and a multiple
// of 12 (2500 Hz at 192000 Hz and 96000 Hz, 1000 and 2000 Hz at 48000 Hz), and ones too long
// to copy, made by rotation, with (1733 Hz at 192000 Hz) and without (1733 Hz at 22050 Hz)
// such sines.
std::int64_t CompareToneKinds() {
    struct ToneKind {
        std::int32_t pitch;
        std::int32_t rate;
        std::int32_t amplitude;
    };
    const ToneKind kinds[] = {
        {2500, 192000, 32767}, {2500, 96000, 10813},  {1000, 48000, 32767},
        {2000, 48000, 32767},  {1733, 192000, 32767}, {1733, 22050, 26215},
    };
    std::int64_t mismatches = 0;
    for (const ToneKind& kind : kinds) {
        const std::string what = "100-second tone of " + std::to_string(kind.pitch) + " Hz at " +
                                 std::to_string(kind.rate) + " Hz, amplitude " +
                                 std::to_string(kind.amplitude) + ", both ways";
        mismatches += Timed(what.c_str(), [&](Tally& tally) {
                          CompareHighRateTone(tally, kind.pitch, kind.rate, kind.amplitude);
                      }).mismatches;
    }
    return mismatches;
}

}  // namespace
}  // namespace tolvek

// With "window", "kinds" or "high-rates" only that part runs.
int main(int argc, char** argv) {
    const std::string part = argc > 1 ? argv[1] : "";
    if (argc > 2 || (part != "" && part != "window" && part != "kinds" && part != "high-rates")) {
        std::fprintf(stderr, "usage: tone_identity [window|kinds|high-rates]\n");
        return 2;
    }
    std::int64_t mismatches = 0;
    if (part == "" || part == "window") {
        mismatches += tolvek::CompareWindowRates();
    }
    if (part == "" || part == "kinds") {
        mismatches += tolvek::CompareToneKinds();
    }
    if (part == "" || part == "high-rates") {
        mismatches += tolvek::CompareHighRates();
    }
    std::printf("guard band %.3g\n%s\n", tolvek::FastTone::kGuardBand,
                mismatches == 0 ? "every sample is identical" : "SAMPLES DIFFER");
    return mismatches == 0 ? 0 : 1;
}
