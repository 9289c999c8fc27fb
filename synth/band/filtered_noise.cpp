#include "synth/band/filtered_noise.h"

#include <algorithm>

namespace tolvek {

FilteredNoise::FilteredNoise(std::uint64_t seed, double white_rms, double bound,
                             const std::optional<BandFilter>& filter)
    : noise_(seed), white_rms_(white_rms), bound_(bound) {
    if (filter) {
        filter_.emplace(*filter);
    }
}

void FilteredNoise::AddTo(std::span<double> values) {
    block_.resize(values.size());
    noise_.Fill(block_, white_rms_);
    if (filter_) {
        filter_->Run(block_);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] += std::clamp(block_[i], -bound_, bound_);
    }
}

}  // namespace tolvek
