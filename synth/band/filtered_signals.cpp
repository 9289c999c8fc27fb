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

// std::clamp(value, -bound, bound) by value, which the compiler makes two branchless
// comparisons instead of a branch through memory.
double HeldWithin(double value, double bound) {
    const double below = value < bound ? value : bound;
    return below > -bound ? below : -bound;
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
    NoiseAhead* const white = white_ ? &*white_ : nullptr;
    const double bound = peak_;
    // Both made ahead in chunks of the same ends, read in place a stretch at a time up to one;
    // the sum, the bound and the hand-over run beside the filter's recursion, in its wait.
    for (std::size_t done = 0; done < count;) {
        const std::span<const double> noise =
            Next(white, std::min(count - done, SignalsAhead::kChunkSamples));
        const std::span<const double> beside = Next(beside_, noise.size());
        const std::size_t n = beside.size();
        double* const out = values.data() + done;
        const auto input = [&](std::size_t i) { return noise[i] + beside[i]; };
        const auto output = [&](std::size_t i, double y) { combine(out[i], HeldWithin(y, bound)); };
        if (filter_) {
            filter_->Run(n, input, output);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                output(i, input(i));
            }
        }
        if (white != nullptr) {
            white->Drop(n);
        }
        if (beside_ != nullptr) {
            beside_->Drop(n);
        }
        done += n;
    }
}

void FilteredSignals::AddTo(std::span<double> values) {
    Pass(values, [](double& value, double sum) { value += sum; });
}

void FilteredSignals::WriteTo(std::span<double> values) {
    Pass(values, [](double& value, double sum) { value = sum; });
}

}  // namespace tolvek
