#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "synth/band/band_conditions.h"
#include "synth/band/band_signals.h"
#include "synth/band/filtered_signals.h"
#include "synth/band/signal_fading.h"
#include "synth/band/signals_ahead.h"
#include "synth/band/static_crashes.h"
#include "synth/band/stream_filter.h"
#include "wave/sample_sink.h"

namespace tolvek {

// A sample stage between the keyer and the file: fades the tone, adds the crashes, the other
// stations and the noise, band-limits them as the receiver's filter would, and scales the sum
// so that no sample passes the tone's peak. The scale is known before the first sample: the
// tone, crashes and stations through the filter are bounded by the sum of their peaks times
// the sum of the filter's impulse response magnitudes, and what is added beside the tone is
// held within that bound of the crashes and stations plus 6 times the noise's RMS after the
// filter (a Gaussian passes that once in 500 million samples). Each sample
// in gives one sample out at once, so a cut into parts falls where it falls without the stage.
// The filter being linear, the tone is filtered alone on the keyer's thread, and the crashes,
// the other stations and the noise are made and filtered ahead on threads of their own
// (SignalsAhead, FilteredSignals) and summed there, the same values however the keyer's writes
// fall: the keyer's thread reads one stream of them, which costs it more than any arithmetic
// once another core made it.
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
    std::optional<SignalFading> fading_;
    std::optional<StaticCrashes> crashes_;
    // The crashes and the other stations made on a thread of their own, filtered on the noise's.
    std::optional<SignalsAhead> beside_ahead_;
    std::optional<FilteredSignals> filtered_;
    // Everything the stage adds after filtering the tone, made ahead; last, so that its thread
    // stops first.
    std::optional<SignalsAhead> ahead_;
    std::optional<StreamFilter> filter_;
    double scale_ = 1;
    std::vector<double> signal_;
    std::vector<std::int16_t> block_;
};

}  // namespace tolvek
