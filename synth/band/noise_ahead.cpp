/*
 * Joins two generators into one noise stream, the read position choosing between them: samples 0
 * to 4095 come from the first, 4096 to 8191 from the second, and so on in turn.
 */
#include "synth/band/noise_ahead.h"

#include <vector>

namespace tolvek {

namespace {

// The second generator's seed, apart from the first's and from the other conditions'.
constexpr std::uint64_t kSecondNoiseSeed = 0x2e15e5eedULL << 24;

}  // namespace

NoiseAhead::NoiseAhead(std::uint64_t seed, double rms)
    : generators_{WhiteNoise(seed, rms), WhiteNoise(seed ^ kSecondNoiseSeed, rms)} {
    for (std::size_t i = 0; i < ahead_.size(); ++i) {
        ahead_[i].emplace(std::vector<BandSignals*>{&generators_[i]});
    }
}

SignalsAhead& NoiseAhead::Current() noexcept {
    const auto chunk = read_ / static_cast<std::int64_t>(SignalsAhead::kChunkSamples);
    return *ahead_[static_cast<std::size_t>(chunk % 2)];
}

std::span<const double> NoiseAhead::Peek(std::size_t most) {
    return Current().Peek(most);
}

void NoiseAhead::Drop(std::size_t count) noexcept {
    // Drop goes before the advance, since moving read_ to a chunk's end already makes Current()
    // the other generator.
    Current().Drop(count);
    read_ += static_cast<std::int64_t>(count);
}

}  // namespace tolvek
