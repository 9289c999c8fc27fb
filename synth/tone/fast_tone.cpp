#include "synth/tone/fast_tone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "synth/settings/errors.h"
#include "synth/tone/tone.h"

namespace tolvek {

namespace fast_tone_detail {

const std::array<double, kSectors>& SectorSines() {
    static const std::array<double, kSectors> sines = [] {
        std::array<double, kSectors> table{};
        for (std::size_t j = 0; j < kSectors; ++j) {
            const long double x = static_cast<long double>(j) * (kTwoPi / kSectors);
            table[j] = static_cast<double>(std::sin(x));
        }
        return table;
    }();
    return sines;
}

}  // namespace fast_tone_detail

FastTone::FastTone(const GeneratorSettings& settings)
    : settings_(settings), sines_(fast_tone_detail::SectorSines().data()) {}

void FastTone::TakeStep(std::int32_t pitch, std::int32_t rate, std::int32_t amplitude) {
    largest_fast_k_ = 0;
    if (rate == 0) {
        // Remembered, so that every sample at this rate goes to ToneValue, which fails too.
        pitch_ = pitch;
        rate_ = rate;
        amplitude_ = amplitude;
        throw DivisionByZeroError();
    }
    const long double a = static_cast<long double>(pitch) * kTwoPi;
    const long double step = a / static_cast<long double>(rate);
    step_ = PhaseStep(step);
    constexpr long double kLargestK = std::numeric_limits<std::int32_t>::max();
    const long double largest_k =
        step == 0.0L ? kLargestK : std::fmin(kLargestFastArgument / std::fabs(step), kLargestK);
    const bool fast_amplitude =
        amplitude <= kLargestFastAmplitude && amplitude >= -kLargestFastAmplitude;
    largest_fast_k_ = fast_amplitude ? static_cast<std::int32_t>(largest_k) : 0;
    // The tone repeats after rate / gcd(pitch, rate) samples, up to the phase's rounding.
    period_ = 0;
    period_drift_ = 0;
    if (pitch != 0) {
        const std::int64_t whole_rate = std::abs(std::int64_t{rate});
        const std::int64_t period =
            whole_rate / std::gcd(std::abs(std::int64_t{pitch}), whole_rate);
        // Rounded down to 2^-64 turns: the true drift lies up to one unit above.
        const auto drift = static_cast<std::int64_t>(step_.PhaseAt(period));
        if (period <= static_cast<std::int64_t>(kLongestPeriod) &&
            std::abs(drift) < kLargestDrift) {
            period_ = static_cast<std::size_t>(period);
            period_drift_ = drift;
        }
    }
    pitch_ = pitch;
    rate_ = rate;
    amplitude_ = amplitude;
}

void FastTone::FillSteady(std::span<std::int16_t> samples, std::int64_t first_k) {
    if (samples.empty()) {
        return;
    }
    const std::int32_t pitch = settings_.Pitch;
    const std::int32_t rate = settings_.SampleRate;
    const std::int32_t amplitude = settings_.Amplitude;
    if (pitch != pitch_ || rate != rate_ || amplitude != amplitude_) {
        TakeStep(pitch, rate, amplitude);
    }
    // Held in registers across the loops, which call nothing on the fast path.
    const double* const sines = sines_;
    const PhaseStep step = step_;
    const double scale = static_cast<double>(amplitude);
    const std::int64_t largest = largest_fast_k_;
    const auto last_k = first_k + static_cast<std::int64_t>(samples.size()) - 1;
    const bool all_fast = first_k >= -largest && last_k <= largest;
    const std::size_t period = all_fast && samples.size() >= 2 * period_ ? period_ : 0;

    // How far each sample of the first period lies from a rounding boundary; -1 for one that
    // ToneValue decided.
    std::array<double, kLongestPeriod> margins;
    const std::size_t computed = period > 0 ? period : samples.size();
    for (std::size_t i = 0; i < computed; ++i) {
        const std::int64_t k = first_k + static_cast<std::int64_t>(i);
        std::int32_t sample;
        double margin = -1.0;
        if (k > largest || k < -largest) {
            sample = ExactSample(static_cast<std::int32_t>(k));
        } else {
            const double value = fast_tone_detail::SinOfPhase(sines, step.PhaseAt(k)) * scale;
            const double nearest = fast_tone_detail::RoundToInteger(value);
            margin = 0.5 - std::fabs(value - nearest);
            if (margin < kGuardBand) {
                sample = ExactSample(static_cast<std::int32_t>(k));
                margin = -1.0;
            } else {
                sample = static_cast<std::int32_t>(nearest);
            }
        }
        samples[i] = static_cast<std::int16_t>(sample);
        if (period > 0) {
            margins[i] = margin;
        }
    }
    if (period == 0) {
        return;
    }

    // j periods on, the phase (rounded down to 2^-64 turns) lies within j * (|drift| + 1) + 1
    // units of the first period's. A sample whose margin exceeds the guard band by what that
    // and the two fast sines' errors (the products' roundings within their room) can change
    // its value keeps the first period's integer, and ToneValue's is the same; the others are
    // made as above. The bound is taken at the last period of the call, so that the later
    // periods are copies with those few samples made afresh.
    const double periods = static_cast<double>((samples.size() - 1) / period);
    const double largest_shift = periods * (std::fabs(static_cast<double>(period_drift_)) + 1) + 1;
    const double needed =
        kGuardBand + std::fabs(scale) *
                         (largest_shift * fast_tone_detail::kRadiansPerPhaseUnit + 2 * kSineError);
    std::array<std::uint16_t, kLongestPeriod> remade;
    std::size_t remade_count = 0;
    for (std::size_t i = 0; i < period; ++i) {
        if (!(margins[i] > needed)) {
            remade[remade_count++] = static_cast<std::uint16_t>(i);
        }
    }
    for (std::size_t start = period; start < samples.size(); start += period) {
        const std::size_t length = std::min(period, samples.size() - start);
        std::copy_n(samples.begin(), length, samples.begin() + static_cast<std::ptrdiff_t>(start));
        for (std::size_t n = 0; n < remade_count && remade[n] < length; ++n) {
            const std::int64_t k = first_k + static_cast<std::int64_t>(start + remade[n]);
            const double value = fast_tone_detail::SinOfPhase(sines, step.PhaseAt(k)) * scale;
            samples[start + remade[n]] =
                static_cast<std::int16_t>(GuardedSample(static_cast<std::int32_t>(k), value));
        }
    }
}

std::int32_t FastTone::ExactSample(std::int32_t k) {
    ++fallback_count_;
    return SampleWord(ToneValue(settings_, k));
}

}  // namespace tolvek
