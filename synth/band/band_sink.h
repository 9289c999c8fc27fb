#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "synth/band/band_conditions.h"
#include "synth/band/band_filter.h"
#include "synth/band/gaussian_noise.h"
#include "wave/sample_sink.h"

namespace tolvek {

// A sample stage between the keyer and the file: adds the noise, band-limits tone and noise as
// the receiver's filter would, and scales the sum so that no sample passes the tone's peak.
// The scale is known before the first sample: the tone through the filter is bounded by the
// sum of the filter's impulse response magnitudes, and the noise after the filter is held
// within 6 times its RMS (a Gaussian passes that once in 500 million samples). Each sample
// in gives one sample out at once, so a cut into parts falls where it falls without the stage.
class BandSink final : public SampleSink {
public:
    // amplitude: the keyed tone's peak value; the tone's power while keyed is amplitude² / 2.
    BandSink(SampleSink& sink, const BandConditions& conditions, std::int32_t sample_rate,
             std::int32_t pitch, std::int32_t amplitude);

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

private:
    std::int16_t Next(long double tone);

    SampleSink& sink_;
    std::optional<BandFilter> tone_filter_;
    std::optional<BandFilter> noise_filter_;
    std::optional<GaussianNoise> noise_;
    long double white_rms_ = 0;
    long double noise_bound_ = 0;
    long double scale_ = 1;
    std::vector<std::int16_t> block_;
};

}  // namespace tolvek
