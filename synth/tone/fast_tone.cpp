#include "synth/tone/fast_tone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "synth/settings/errors.h"
#include "synth/tone/tone.h"

namespace tolvek {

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
    b_ = step;
    step_ = PhaseStep(step);
    half_sines_.reset();
    stride_made_ = false;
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
    if (all_fast && period_ == 0 &&
        (stride_made_ || samples.size() >= 2 * RotatedStride::kLength)) {
        FillRotated(samples, first_k);
        return;
    }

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
    // A sample that ToneValue decided in the first period may have a sine of exactly +-1/2,
    // as it has in every period: HalfSineSamples decides it in all of them in one run.
    std::array<std::uint16_t, kLongestPeriod> remade;
    std::size_t remade_count = 0;
    std::array<std::uint16_t, kLongestPeriod> halves;
    std::array<std::uint8_t, kLongestPeriod> half_twelfths;
    std::size_t half_count = 0;
    for (std::size_t i = 0; i < period; ++i) {
        if (!(margins[i] > needed)) {
            const auto k = static_cast<std::int32_t>(first_k + static_cast<std::int64_t>(i));
            const int twelfth = margins[i] < 0.0 ? TwelfthOf(k) : 0;
            if (twelfth != 0) {
                half_twelfths[half_count] = static_cast<std::uint8_t>(twelfth);
                halves[half_count++] = static_cast<std::uint16_t>(i);
            } else {
                remade[remade_count++] = static_cast<std::uint16_t>(i);
            }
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
    for (std::size_t h = 0; h < half_count; ++h) {
        // The same position in every later period; one that the run cannot decide goes to
        // ExactSampleAt, and the run goes on after it.
        for (std::size_t position = period + halves[h]; position < samples.size();) {
            const auto k = static_cast<std::int32_t>(first_k + static_cast<std::int64_t>(position));
            const auto count =
                static_cast<std::int64_t>((samples.size() - position - 1) / period + 1);
            const std::int64_t decided = half_sines_->DecideEvery(
                k, static_cast<std::int32_t>(period), count, half_twelfths[h],
                samples.data() + position, static_cast<std::ptrdiff_t>(period));
            half_sine_count_ += decided;
            position += static_cast<std::size_t>(decided) * period;
            if (position < samples.size()) {
                samples[position] = static_cast<std::int16_t>(ExactSampleAt(
                    static_cast<std::int32_t>(first_k + static_cast<std::int64_t>(position)),
                    half_twelfths[h]));
                position += period;
            }
        }
    }
}

// Why a rotated value more than kGuardBand from a half rounds as ToneValue's does: sample
// k = first + i has the phase of first plus that of i, within one unit (2^-64 turns) of
// PhaseAt(k), 1.1e-14 in sample steps. The table's sine and cosine and the rotation's are
// fast sines, each within kSineError, so sin p cos q + cos p sin q lies within
// (|cos q| + |sin q| + |sin p| + |cos p|) * kSineError <= 2.9e-14 of the true sine: 9.3e-10
// in sample steps, where GuardedSample counts 3.3e-10 for one fast sine; the products with the
// amplitude and the sum round by 2e-11. With the other terms of GuardedSample's bound
// (ToneValue's x and sin, 7.1e-9) that is below 8.1e-9, within kValueError.
void FastTone::FillRotated(std::span<std::int16_t> samples, std::int64_t first_k) {
    if (!stride_made_) {
        stride_.Make(step_);
        stride_made_ = true;
    }
    const double scale = static_cast<double>(amplitude_);
    constexpr double kLargestOffset = 0.5 - kGuardBand;
    for (std::size_t start = 0; start < samples.size(); start += RotatedStride::kLength) {
        const std::size_t length = std::min(RotatedStride::kLength, samples.size() - start);
        const std::int64_t first = first_k + static_cast<std::int64_t>(start);
        const RotatedStride::Rotation rotation = stride_.RotationTo(step_.PhaseAt(first), scale);
        const std::span<std::int16_t> run = samples.subspan(start, length);
        if (!stride_.Fill(rotation, run, kLargestOffset)) {
            continue;
        }
        for (std::size_t i = 0; i < length; ++i) {
            const double value = stride_.Value(rotation, i);
            if (std::fabs(value - fast_tone_detail::RoundToInteger(value)) > kLargestOffset) {
                run[i] = static_cast<std::int16_t>(
                    ExactSample(static_cast<std::int32_t>(first + static_cast<std::int64_t>(i))));
            }
        }
    }
}

int FastTone::TwelfthOf(std::int32_t k) {
    // Only an odd amplitude makes a sine of +-1/2 a value at a half.
    if (pitch_ <= 0 || rate_ <= 0 || amplitude_ % 2 == 0) {
        return 0;
    }
    if (!half_sines_) {
        half_sines_.emplace(pitch_, rate_, amplitude_, b_);
    }
    return half_sines_->TwelfthOf(k);
}

std::int32_t FastTone::ExactSample(std::int32_t k) {
    return ExactSampleAt(k, TwelfthOf(k));
}

std::int32_t FastTone::ExactRampSample(std::int32_t k, long double gain) {
    ++fallback_count_;
    return SampleWord(
        static_cast<double>(static_cast<long double>(ToneValue(settings_, k)) * gain));
}

std::int32_t FastTone::ExactSampleAt(std::int32_t k, int twelfth) {
    if (twelfth != 0) {
        if (const std::optional<std::int32_t> sample = half_sines_->DecideAt(k, twelfth)) {
            ++half_sine_count_;
            return *sample;
        }
    }
    ++fallback_count_;
    return SampleWord(ToneValue(settings_, k));
}

}  // namespace tolvek
