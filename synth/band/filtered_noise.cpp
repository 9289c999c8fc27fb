/*
 * Adds filtered, clamped noise to what the values already hold, gathering the whole block of white
 * draws first.
 */
#include "synth/band/filtered_noise.h"

#include <algorithm>

namespace tolvek {

FilteredNoise::FilteredNoise(std::uint64_t seed, double white_rms, double bound,
                             const std::optional<BandFilter>& filter)
    : white_(seed, white_rms), bound_(bound) {
    if (filter) {
        filter_.emplace(*filter);
    }
}

void FilteredNoise::AddTo(std::span<double> values) {
    block_.resize(values.size());
    // Peek stops at a chunk's end, so a block may take several rounds, and its values must be
    // copied before Drop ends their validity.
    for (std::size_t done = 0; done < block_.size();) {
        const std::span<const double> white = white_.Peek(block_.size() - done);
        std::copy(white.begin(), white.end(), block_.begin() + static_cast<std::ptrdiff_t>(done));
        white_.Drop(white.size());
        done += white.size();
    }
    if (filter_) {
        filter_->Run(block_);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] += std::clamp(block_[i], -bound_, bound_);
    }
}

}  // namespace tolvek
