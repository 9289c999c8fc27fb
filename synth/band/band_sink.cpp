#include "synth/band/band_sink.h"

#include <algorithm>
#include <cmath>

namespace tolvek {

namespace {

constexpr std::size_t kBlockSamples = 4096;
constexpr long double kNoisePeakPerRms = 6;

}  // namespace

BandSink::BandSink(SampleSink& sink, const BandConditions& conditions, std::int32_t sample_rate,
                   std::int32_t pitch, std::int32_t amplitude)
    : sink_(sink) {
    block_.reserve(kBlockSamples);
    long double tone_bound = amplitude;
    long double noise_share = 1;  // of the white noise's power that passes the filter
    if (conditions.bandwidth_hz > 0) {
        const std::int32_t center = conditions.center_hz > 0 ? conditions.center_hz : pitch;
        tone_filter_.emplace(sample_rate, center, conditions.bandwidth_hz);
        const ImpulseNorms norms = NormsOf(*tone_filter_);
        tone_bound *= norms.l1;
        noise_share = norms.energy;
    }
    if (conditions.snr_db) {
        const long double tone_power = static_cast<long double>(amplitude) * amplitude / 2.0L;
        const long double band_power = tone_power / std::pow(10.0L, *conditions.snr_db / 10.0L);
        white_rms_ = std::sqrt(band_power / noise_share);
        noise_bound_ = kNoisePeakPerRms * std::sqrt(band_power);
        noise_.emplace(conditions.seed);
        if (tone_filter_) {
            noise_filter_ = tone_filter_;
        }
    }
    const long double peak = tone_bound + noise_bound_;
    scale_ = peak > 0 ? amplitude / peak : 0;
}

std::int16_t BandSink::Next(long double tone) {
    long double sum = tone_filter_ ? tone_filter_->Step(tone) : tone;
    if (noise_) {
        const long double white = white_rms_ * noise_->Next();
        const long double band = noise_filter_ ? noise_filter_->Step(white) : white;
        sum += std::clamp(band, -noise_bound_, noise_bound_);
    }
    // Rounded half to even, as every sample is; the scale keeps it within the tone's peak.
    return static_cast<std::int16_t>(std::lrint(scale_ * sum));
}

void BandSink::WriteSamples(std::span<const std::int16_t> samples) {
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), kBlockSamples);
        block_.clear();
        for (const std::int16_t sample : samples.first(n)) {
            block_.push_back(Next(sample));
        }
        sink_.WriteSamples(block_);
        samples = samples.subspan(n);
    }
}

void BandSink::WriteSilence(std::int64_t count) {
    while (count > 0) {
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(kBlockSamples)));
        block_.clear();
        for (std::size_t i = 0; i < n; ++i) {
            block_.push_back(Next(0));
        }
        sink_.WriteSamples(block_);
        count -= static_cast<std::int64_t>(n);
    }
}

}  // namespace tolvek
