#include "synth/band/filtered_signals.h"

#include <algorithm>
#include <array>

namespace tolvek {

namespace {

constexpr std::array<double, SignalsAhead::kChunkSamples> kZeros{};

// The next values of signals made ahead (SignalsAhead, NoiseAhead), or zeros without them.
template <typename Ahead>
std::span<const double> Next(Ahead* signals, std::size_t most) {
    return signals != nullptr ? signals->Peek(most) : std::span(kZeros).first(most);
}

}  // namespace

FilteredSignals::FilteredSignals(const std::optional<BandNoise>& noise, SignalsAhead* beside,
                                 const std::optional<BandFilter>& filter)
    : beside_(beside) {
    long double beside_peak = beside != nullptr ? beside->Peak() : 0;
    if (filter) {
        filter_.emplace(*filter);
        beside_peak *= NormsOf(*filter).l1;
    }
    long double noise_bound = 0;
    if (noise) {
        white_.emplace(noise->seed, noise->white_rms);
        noise_bound = noise->bound;
    }
    peak_ = static_cast<double>(beside_peak + noise_bound);
}

template <typename Combine>
void FilteredSignals::Pass(std::span<double> values, Combine combine) {
    const std::size_t count = values.size();
    block_.resize(count);
    NoiseAhead* const white = white_ ? &*white_ : nullptr;
    // Both made ahead in chunks of the same ends, read in place a stretch at a time up to one.
    for (std::size_t done = 0; done < count;) {
        const std::span<const double> noise =
            Next(white, std::min(count - done, SignalsAhead::kChunkSamples));
        const std::span<const double> beside = Next(beside_, noise.size());
        const std::size_t n = beside.size();
        double* const sum = block_.data() + done;
        for (std::size_t i = 0; i < n; ++i) {
            sum[i] = noise[i] + beside[i];
        }
        if (white != nullptr) {
            white->Drop(n);
        }
        if (beside_ != nullptr) {
            beside_->Drop(n);
        }
        done += n;
    }
    if (filter_) {
        filter_->Run(block_);
    }
    const double bound = peak_;
    for (std::size_t i = 0; i < count; ++i) {
        combine(values[i], std::clamp(block_[i], -bound, bound));
    }
}

void FilteredSignals::AddTo(std::span<double> values) {
    Pass(values, [](double& value, double sum) { value += sum; });
}

void FilteredSignals::WriteTo(std::span<double> values) {
    Pass(values, [](double& value, double sum) { value = sum; });
}

}  // namespace tolvek
