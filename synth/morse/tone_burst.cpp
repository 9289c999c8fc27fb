/*
 * Makes the samples of one keyed tone, shaping its edges so that it rises and falls smoothly. Make
 * settles the ramp length first, then takes one of three paths: a chirped tone from a kept table,
 * a plain burst without a ramp, or a ramped FastTone. Both sample-by-sample paths share the kept
 * gains and go out through WriteBurstSamples in blocks.
 */
#include "synth/morse/tone_burst.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/tone/extended_precision.h"
#include "synth/tone/fast_tone.h"
#include "synth/tone/tone.h"

namespace tolvek {

std::int32_t RampSamples(const GeneratorSettings& settings, const KeyingStyle& style,
                         std::int32_t m) {
    // A burst of one sample has no room for both a rise and a fall.
    if (style.ramp_ms <= 0 || settings.SampleRate <= 0 || m <= 1) {
        return 0;
    }
    const long double samples =
        static_cast<long double>(std::int64_t{style.ramp_ms} * settings.SampleRate) / 1000.0L;
    const auto ramp = static_cast<std::int64_t>(std::nearbyintl(samples));
    // The cap at half the burst keeps rise and fall from overlapping: 5 ms at 44100 is 220.5,
    // rounded to 220, but a burst of 300 samples gets 150.
    return static_cast<std::int32_t>(std::min<std::int64_t>(ramp, m / 2));
}

long double RampGain(std::int32_t j, std::int32_t ramp) {
    constexpr long double kPi = kTwoPi / 2.0L;
    // Phases lie at half steps, so the gain never reaches 0 or 1 and the curve is symmetric: a
    // ramp of 2 gives about 0.146 and 0.854.
    const long double phase = kPi * static_cast<long double>(2 * std::int64_t{j} - 1) /
                              static_cast<long double>(2 * std::int64_t{ramp});
    return (1.0L - std::cos(phase)) / 2.0L;
}

namespace {

// Samples 1 to m of sample_of into out, a block at a time.
template <typename SampleOf>
void WriteBurstSamples(std::int32_t m, SampleSink& out, SampleOf sample_of) {
    std::array<std::int16_t, 4096> block;
    std::size_t used = 0;
    // A 64-bit counter, so that a burst of the largest length ends instead of wrapping.
    for (std::int64_t k = 1; k <= m; ++k) {
        block[used++] = static_cast<std::int16_t>(sample_of(static_cast<std::int32_t>(k)));
        if (used == block.size()) {
            out.WriteSamples(block);
            used = 0;
        }
    }
    // Writes the remainder: 5000 samples go out as 4096 and 904. The span is empty when m is a
    // multiple of 4096.
    out.WriteSamples(std::span(block.data(), used));
}

}  // namespace

const std::vector<long double>& ToneBurstMaker::RampGains(std::int32_t ramp) {
    // The gains depend on ramp alone, so the vector's size serves as the cache key. The returned
    // reference holds good until a call with another ramp refills the vector.
    if (ramp_gains_.size() != static_cast<std::size_t>(ramp)) {
        ramp_gains_.clear();
        for (std::int32_t j = 1; j <= ramp; ++j) {
            ramp_gains_.push_back(RampGain(j, ramp));
        }
    }
    return ramp_gains_;
}

void ToneBurstMaker::Make(const GeneratorSettings& settings, const KeyingStyle& style,
                          std::int32_t m, SampleSink& out) {
    const std::int32_t ramp = RampSamples(settings, style, m);
    if (style.chirp_hz != 0 && settings.SampleRate > 0) {
        if (!chirped_ || !chirped_->Holds(settings, style.chirp_hz)) {
            chirped_.emplace(settings, style.chirp_hz);
        }
        ChirpedToneTable& tone = *chirped_;
        const std::vector<long double>& gains = RampGains(ramp);
        WriteBurstSamples(m, out, [&](std::int32_t k) {
            const double value = tone.Value(k);
            // Counts from 1 at either edge: with m = 10 and a ramp of 3, samples 1 to 3 and 8 to
            // 10 are scaled. With a ramp of 0 the distance is always greater, so the empty gains
            // are never indexed.
            const std::int32_t from_edge = std::min(k, m - k + 1);
            if (from_edge > ramp) {
                return SampleWord(value);
            }
            const long double gain = gains[static_cast<std::size_t>(from_edge - 1)];
            return SampleWord(static_cast<double>(static_cast<long double>(value) * gain));
        });
        return;
    }
    if (ramp == 0) {
        WriteToneBurst(out, settings, m);
        return;
    }
    FastTone tone(settings);
    const std::vector<long double>& gains = RampGains(ramp);
    WriteBurstSamples(m, out, [&](std::int32_t k) {
        const std::int32_t from_edge = std::min(k, m - k + 1);
        if (from_edge > ramp) {
            return tone.Sample(k);
        }
        // The ramps are the exact products: ToneValue times the gain in extended precision.
        return tone.RampSample(k, gains[static_cast<std::size_t>(from_edge - 1)]);
    });
}

}  // namespace tolvek
