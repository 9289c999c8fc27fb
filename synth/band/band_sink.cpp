#include "synth/band/band_sink.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/band/band_filter.h"

namespace tolvek {

namespace {

constexpr std::size_t kBlockSamples = 1024;
// Silence through a filter not yet at rest goes in pieces this long, so that it passes on as
// silence soon after the filter comes to rest.
constexpr std::size_t kSettlingPiece = 256;
constexpr long double kNoisePeakPerRms = 6;
// What a stage without signals made ahead adds in their place: +0 leaves every value as it is.
constexpr std::array<double, kBlockSamples> kZeros{};
// Each condition draws from its own seed, so that adding one leaves the others as they were.
constexpr std::uint64_t kFadingSeed = 0xfade5eedULL << 20;
constexpr std::uint64_t kCrashSeed = 0xc7a5115eedULL << 12;

// Rounded half to even, as every sample is: adding and subtracting 1.5 * 2^52 leaves the
// nearest integer of a double below 2^51.
std::int16_t SampleOf(double v) {
    constexpr double kRoundingShift = 0x1.8p52;
    return static_cast<std::int16_t>((v + kRoundingShift) - kRoundingShift);
}

}  // namespace

BandSink::BandSink(SampleSink& sink, const BandConditions& conditions, std::int32_t sample_rate,
                   std::int32_t pitch, std::int32_t amplitude, BandSignals* others)
    : sink_(sink), signal_(kBlockSamples), block_(kBlockSamples) {
    long double tone_bound = amplitude;
    std::vector<BandSignals*> beside;
    if (conditions.fading_db > 0) {
        fading_.emplace(conditions.fading_db, conditions.fading_period_s, sample_rate,
                        conditions.seed ^ kFadingSeed);
    }
    if (conditions.crashes_per_minute > 0) {
        const long double tone_rms = amplitude / std::sqrt(2.0L);
        crashes_.emplace(conditions.crashes_per_minute,
                         tone_rms * std::pow(10.0L, conditions.crash_level_db / 20.0L), sample_rate,
                         conditions.seed ^ kCrashSeed);
        tone_bound += crashes_->Peak();
        beside.push_back(&*crashes_);
    }
    if (others != nullptr) {
        tone_bound += others->Peak();
        beside.push_back(others);
    }
    std::optional<BandFilter> filter;
    long double noise_share = 1;  // of the white noise's power that passes the filter
    if (conditions.bandwidth_hz > 0) {
        const std::int32_t center = conditions.center_hz > 0 ? conditions.center_hz : pitch;
        filter.emplace(sample_rate, center, conditions.bandwidth_hz);
        filter_.emplace(*filter);
        const ImpulseNorms norms = NormsOf(*filter);
        tone_bound *= norms.l1;
        noise_share = norms.energy;
    }
    long double noise_bound = 0;
    std::optional<BandNoise> noise;
    if (conditions.snr_db) {
        const long double tone_power = static_cast<long double>(amplitude) * amplitude / 2.0L;
        const long double band_power = tone_power / std::pow(10.0L, *conditions.snr_db / 10.0L);
        noise_bound = kNoisePeakPerRms * std::sqrt(band_power);
        noise = BandNoise{conditions.seed, static_cast<double>(std::sqrt(band_power / noise_share)),
                          static_cast<double>(noise_bound)};
    }
    if (!beside.empty()) {
        beside_ahead_.emplace(std::move(beside), SignalsAhead::ChunksFor(sample_rate));
    }
    if (noise || beside_ahead_) {
        filtered_.emplace(noise, beside_ahead_ ? &*beside_ahead_ : nullptr, filter);
        ahead_.emplace(std::vector<BandSignals*>{&*filtered_},
                       SignalsAhead::ChunksFor(sample_rate));
    }
    const long double peak = tone_bound + noise_bound;
    scale_ = peak > 0 ? static_cast<double>(amplitude / peak) : 0;
}

void BandSink::PassBlock(std::span<const std::int16_t> tone, std::size_t count) {
    // What the stage adds is read in place, a stretch at a time up to a chunk's end; the tone
    // and its fading run over the stretch in vectors, the sum and the rounding in the filter's
    // loop, where they cost nothing beside the recursion's wait.
    std::size_t done = 0;
    while (done < count) {
        const std::span<const double> adds =
            ahead_ ? ahead_->Peek(count - done) : std::span(kZeros).first(count - done);
        const std::size_t n = adds.size();
        std::int16_t* const out = block_.data() + done;
        const double scale = scale_;
        const auto output = [&](std::size_t i, double y) {
            out[i] = SampleOf(scale * (y + adds[i]));
        };
        if (tone.empty()) {
            // Faded silence is silence.
            if (fading_) {
                fading_->Skip(static_cast<std::int64_t>(n));
            }
            if (filter_ && !filter_->AtRest()) {
                filter_->Run(
                    n, [](std::size_t) { return 0.0; }, output);
            } else {
                // Silence into a filter at rest comes out as the very zeros it went in as.
                if (filter_) {
                    filter_->Rest(static_cast<std::int64_t>(n));
                }
                for (std::size_t i = 0; i < n; ++i) {
                    output(i, 0.0);
                }
            }
        } else {
            const std::span<double> x(signal_.data() + done, n);
            const std::int16_t* const keyed = tone.data() + done;
            for (std::size_t i = 0; i < n; ++i) {
                x[i] = static_cast<double>(keyed[i]);
            }
            if (fading_) {
                fading_->Apply(x);
            }
            if (filter_) {
                filter_->Run(
                    n, [&](std::size_t i) { return x[i]; }, output);
            } else {
                for (std::size_t i = 0; i < n; ++i) {
                    output(i, x[i]);
                }
            }
        }
        if (ahead_) {
            ahead_->Drop(n);
        }
        done += n;
    }
    sink_.WriteSamples(std::span(block_.data(), count));
}

void BandSink::WriteSamples(std::span<const std::int16_t> samples) {
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), kBlockSamples);
        PassBlock(samples.first(n), n);
        samples = samples.subspan(n);
    }
}

void BandSink::WriteSilence(std::int64_t count) {
    while (count > 0) {
        // Faded silence is silence; the fading moves on through it at its own pace.
        const bool adds_nothing = !ahead_;
        if (adds_nothing && (!filter_ || filter_->AtRest())) {
            if (filter_) {
                filter_->Rest(count);
            }
            if (fading_) {
                fading_->Skip(count);
            }
            sink_.WriteSilence(count);
            return;
        }
        const std::size_t piece = adds_nothing ? kSettlingPiece : kBlockSamples;
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(piece)));
        PassBlock({}, n);
        count -= static_cast<std::int64_t>(n);
    }
}

}  // namespace tolvek
