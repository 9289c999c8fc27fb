#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "synth/band/band_filter.h"
#include "synth/band/band_signals.h"
#include "synth/band/noise_ahead.h"
#include "synth/band/stream_filter.h"

namespace tolvek {

// The band's noise as the receiver hears it: white Gaussian noise of an RMS (made ahead, by
// NoiseAhead), through the receiver's filter when there is one, each value then held within
// the bound.
class FilteredNoise final : public BandSignals {
public:
    FilteredNoise(std::uint64_t seed, double white_rms, double bound,
                  const std::optional<BandFilter>& filter);

    void AddTo(std::span<double> values) override;
    double Peak() const override { return bound_; }

private:
    NoiseAhead white_;
    double bound_;
    std::optional<StreamFilter> filter_;
    std::vector<double> block_;
};

}  // namespace tolvek
