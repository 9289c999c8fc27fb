#include "synth/band/band_sink.h"

#include <algorithm>
#include <cmath>

#include "synth/band/band_filter.h"

namespace tolvek {

namespace {

constexpr std::size_t kBlockSamples = 1024;
// Silence through a filter not yet at rest goes in pieces this long, so that it passes on as
// silence soon after the filter comes to rest.
constexpr std::size_t kSettlingPiece = 256;
constexpr long double kNoisePeakPerRms = 6;

// Rounded half to even, as every sample is: adding and subtracting 1.5 * 2^52 leaves the
// nearest integer of a double below 2^51.
std::int16_t SampleOf(double v) {
    constexpr double kRoundingShift = 0x1.8p52;
    return static_cast<std::int16_t>((v + kRoundingShift) - kRoundingShift);
}

}  // namespace

BandSink::BandSink(SampleSink& sink, const BandConditions& conditions, std::int32_t sample_rate,
                   std::int32_t pitch, std::int32_t amplitude)
    : sink_(sink), noise_block_(kBlockSamples), pairs_(kBlockSamples), block_(kBlockSamples) {
    long double tone_bound = amplitude;
    long double noise_share = 1;  // of the white noise's power that passes the filter
    if (conditions.bandwidth_hz > 0) {
        const std::int32_t center = conditions.center_hz > 0 ? conditions.center_hz : pitch;
        const BandFilter filter(sample_rate, center, conditions.bandwidth_hz);
        filter_.emplace(filter);
        const ImpulseNorms norms = NormsOf(filter);
        tone_bound *= norms.l1;
        noise_share = norms.energy;
    }
    long double noise_bound = 0;
    if (conditions.snr_db) {
        const long double tone_power = static_cast<long double>(amplitude) * amplitude / 2.0L;
        const long double band_power = tone_power / std::pow(10.0L, *conditions.snr_db / 10.0L);
        white_rms_ = static_cast<double>(std::sqrt(band_power / noise_share));
        noise_bound = kNoisePeakPerRms * std::sqrt(band_power);
        noise_.emplace(conditions.seed);
    }
    noise_bound_ = static_cast<double>(noise_bound);
    const long double peak = tone_bound + noise_bound;
    scale_ = peak > 0 ? static_cast<double>(amplitude / peak) : 0;
}

void BandSink::PassBlock(std::span<const std::int16_t> tone, std::size_t count) {
    const std::span<double> white(noise_block_.data(), count);
    if (noise_) {
        noise_->Fill(white, white_rms_);
    }
    const std::span<StreamFilter::Pair> pairs(pairs_.data(), count);
    if (tone.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            pairs[i] = {0.0, white[i]};
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            pairs[i] = {static_cast<double>(tone[i]), white[i]};
        }
    }
    if (filter_) {
        filter_->Run(pairs);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double noise = std::clamp(pairs[i][1], -noise_bound_, noise_bound_);
        block_[i] = SampleOf(scale_ * (pairs[i][0] + noise));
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
        if (!noise_ && (!filter_ || filter_->AtRest())) {
            if (filter_) {
                filter_->Rest(count);
            }
            sink_.WriteSilence(count);
            return;
        }
        const std::size_t piece = noise_ ? kBlockSamples : kSettlingPiece;
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(piece)));
        PassBlock({}, n);
        count -= static_cast<std::int64_t>(n);
    }
}

}  // namespace tolvek
