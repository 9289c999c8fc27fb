#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "synth/band/band_conditions.h"
#include "synth/band/gaussian_noise.h"
#include "synth/band/signal_fading.h"
#include "synth/band/static_crashes.h"
#include "synth/band/stream_filter.h"
#include "wave/sample_sink.h"

namespace tolvek {

// Signals the band carries beside the tone, as other stations keying: added to the faded tone
// before the receiver's filter, each value within Peak().
class BandSignals {
public:
    virtual ~BandSignals() = default;
    // Adds the next values of the signals to values.
    virtual void AddTo(std::span<double> values) = 0;
    virtual double Peak() const = 0;
};

// A sample stage between the keyer and the file: fades the tone, adds the crashes, the other
// stations and the noise, band-limits them as the receiver's filter would, and scales the sum
// so that no sample passes the tone's peak. The scale is known before the first sample: the
// tone, crashes and stations through the filter are bounded by the sum of their peaks times
// the sum of the filter's impulse response magnitudes, and the noise after the filter is held
// within 6 times its RMS (a Gaussian passes that once in 500 million samples). Each sample
// in gives one sample out at once, so a cut into parts falls where it falls without the stage.
// Silence into a filter at rest without noise passes on as silence, the very zeros that
// filtering it would give. The filter's coefficients and the scales are made once in extended
// precision; from there on every step is an addition, multiplication or comparison of doubles,
// which IEEE 754 rounds alike wherever double is computed in double, with no contraction.
class BandSink final : public SampleSink {
public:
    // amplitude: the keyed tone's peak value; the tone's power while keyed is amplitude² / 2.
    // others: the other stations, when the conditions have them; kept for the stage's life.
    BandSink(SampleSink& sink, const BandConditions& conditions, std::int32_t sample_rate,
             std::int32_t pitch, std::int32_t amplitude, BandSignals* others = nullptr);

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

private:
    // Passes a block of the tone through the stage; an empty span: count samples of silence.
    void PassBlock(std::span<const std::int16_t> tone, std::size_t count);

    SampleSink& sink_;
    std::optional<StreamFilter> filter_;
    std::optional<GaussianNoise> noise_;
    std::optional<SignalFading> fading_;
    std::optional<StaticCrashes> crashes_;
    BandSignals* others_;
    double white_rms_ = 0;
    double noise_bound_ = 0;
    double scale_ = 1;
    std::vector<double> noise_block_;
    std::vector<double> tone_block_;
    // The tone in the first lane, the noise in the second, as the filter takes them.
    std::vector<StreamFilter::Pair> pairs_;
    std::vector<std::int16_t> block_;
};

}  // namespace tolvek
