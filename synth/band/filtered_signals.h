#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "synth/band/band_filter.h"
#include "synth/band/band_signals.h"
#include "synth/band/noise_ahead.h"
#include "synth/band/signals_ahead.h"
#include "synth/band/stream_filter.h"

namespace tolvek {

// The band's noise as it reaches the receiver: white Gaussian noise of an RMS, held within a
// bound once it has passed the receiver's filter.
struct BandNoise {
    std::uint64_t seed = 0;
    double white_rms = 0;
    double bound = 0;
};

// Everything the receiver hears beside the tone, through its filter when there is one: the
// noise (its white draws made ahead by NoiseAhead) and the other signals (crashes, stations;
// made ahead on a thread of their own), summed, filtered and held within the sum of their
// bounds, which only a noise far past 6 times its RMS could reach. The filter being linear,
// the band stage adds these after filtering the tone alone, so that they are filtered on a
// thread of their own.
class FilteredSignals final : public BandSignals {
public:
    // beside: the other signals made ahead, to outlive this object; either may be missing.
    FilteredSignals(const std::optional<BandNoise>& noise, SignalsAhead* beside,
                    const std::optional<BandFilter>& filter);

    void AddTo(std::span<double> values) override;
    void WriteTo(std::span<double> values) override;
    // The noise's bound and the other signals' peaks, the latter times the sum of the filter's
    // impulse response magnitudes.
    double Peak() const override { return peak_; }

private:
    // Filters the sum of the next values of the noise and of the other signals and hands each,
    // held within the bound, to combine(value, sum) with its value of values.
    template <typename Combine>
    void Pass(std::span<double> values, Combine combine);

    std::optional<NoiseAhead> white_;
    SignalsAhead* beside_;
    std::optional<StreamFilter> filter_;
    double peak_ = 0;
};

}  // namespace tolvek
