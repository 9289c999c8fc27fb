#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "synth/settings/generator_settings.h"
#include "synth/tone/extended_precision.h"
#include "synth/tone/half_sine_samples.h"
#include "synth/tone/phase_step.h"
#include "synth/tone/rotated_stride.h"
#include "synth/tone/sector_sine.h"

namespace tolvek {

// The 16-bit sample that WriteSample makes of ToneValue, the same integer for every k, at
// a fraction of the cost of the extended-precision sine.
//
// The phase is kept in turns as a 128-bit fraction (PhaseStep): b / 2pi is formed once per
// pitch and rate from ToneValue's own b, exact in integers up to 2^-128 turns, and k times
// it, wrapping, is the phase of sample k. Its sine comes from a table of 1024 sines and two
// short series in double precision. The value sine * Amplitude lies within kValueError of
// ToneValue's for every k of 32 bits while |b * k| stays within kLargestFastArgument (see
// GuardedSample for the bound). Only a value within kGuardBand of a rounding boundary
// (n + 0.5) could round to another integer than ToneValue's: such samples, and settings
// outside the range that the bound covers, are computed by ToneValue itself.
class FastTone {
public:
    // How close to a half a value may come before ToneValue decides it.
    static constexpr double kGuardBand = 1e-6;
    // How far a fast value may lie from ToneValue's, with room to spare.
    static constexpr double kValueError = 1e-8;
    static_assert(kValueError < kGuardBand);
    // Beyond this |x| the sample is left to ToneValue: x's own rounding in ToneValue grows
    // with it. Every tone of the window (100 seconds of at most 2500 Hz, at any rate) stays
    // within 2pi * 2500 * 100 = 1.6e6; the command line's higher pitches may pass it.
    static constexpr long double kLargestFastArgument = 0x1p21L;
    // Beyond this |Amplitude| the value's own rounding error could reach the guard band.
    static constexpr std::int32_t kLargestFastAmplitude = 32768;

    // The longest period (rate / gcd(pitch, rate) samples) that FillSteady repeats.
    static constexpr std::size_t kLongestPeriod = 1024;
    // Bound of the error of one fast sine, with room to spare.
    static constexpr double kSineError = 1e-14;
    // Beyond this drift per period, in phase units (2^-64 turns), periods are not repeated.
    static constexpr std::int64_t kLargestDrift = std::int64_t{1} << 40;

    explicit FastTone(const GeneratorSettings& settings);

    // The integer that WriteSample writes for ToneValue(settings, k), with Pitch,
    // SampleRate and Amplitude read now. Raises DivisionByZeroError for a rate of 0.
    std::int32_t Sample(std::int32_t k);

    // The integers of Sample for first_k, first_k + 1, ... into samples, with the settings
    // read once: for callers during whose work nothing can change them. Within a call a
    // tone of a short period is made for one period and repeated where no rounding can differ.
    void FillSteady(std::span<std::int16_t> samples, std::int64_t first_k);

    // The integer that a ramp's sample k of gain (0 to 1) takes: SampleWord of ToneValue(settings,
    // k) times gain, the product in extended precision rounded to a double; fast as Sample is,
    // the exact product near a half.
    std::int32_t RampSample(std::int32_t k, long double gain);

    // The value that Sample rounds for k within the fast range, for error reports.
    double FastValue(std::int32_t k);

    // Samples so far that were handed to ToneValue.
    std::int64_t fallback_count() const noexcept { return fallback_count_; }

    // Samples so far whose sine is exactly +-1/2 and that HalfSineSamples decided.
    std::int64_t half_sine_count() const noexcept { return half_sine_count_; }

private:
    // Forms b afresh for a new pitch or rate, as ToneValue's steps 1 and 2 do, its phase
    // step in turns, and the range of k that the fast path takes at this amplitude.
    void TakeStep(std::int32_t pitch, std::int32_t rate, std::int32_t amplitude);
    // ToneValue's integer for k: from HalfSineSamples where it decides, else ToneValue's own.
    std::int32_t ExactSample(std::int32_t k);
    // The same for a k whose phase is known to be that twelfth of a turn (0: none).
    std::int32_t ExactSampleAt(std::int32_t k, int twelfth);
    // The twelfth of HalfSineSamples for k, or 0 where it does not apply.
    int TwelfthOf(std::int32_t k);
    // FillSteady for a tone whose period is not repeated, a RotatedStride at a time.
    void FillRotated(std::span<std::int16_t> samples, std::int64_t first_k);
    // The fast integer for k within the fast range, or ToneValue's near a rounding boundary.
    std::int32_t GuardedSample(std::int32_t k, double value);
    // Whether k lies in the fast range of the settings as they are now.
    bool IsFast(std::int32_t k);
    // RampSample's exact product.
    std::int32_t ExactRampSample(std::int32_t k, long double gain);

    const GeneratorSettings& settings_;
    const double* sines_;
    std::int32_t pitch_ = 0;
    std::int32_t rate_ = 0;
    std::int32_t amplitude_ = 0;
    // ToneValue's b, for HalfSineSamples.
    long double b_ = 0.0L;
    // b / 2pi modulo 1.
    PhaseStep step_;
    // The largest |k| of 32 bits whose x = b * k stays within kLargestFastArgument;
    // 0 before the first step, after a rate of 0 and for an amplitude beyond the fast range,
    // so that every sample goes to ToneValue.
    std::int32_t largest_fast_k_ = 0;
    // The period in samples, 0 when none is repeated, and how far the phase moves over one.
    std::size_t period_ = 0;
    std::int64_t period_drift_ = 0;
    // Made at the first sample that needs them after a new step.
    std::optional<HalfSineSamples> half_sines_;
    bool stride_made_ = false;
    RotatedStride stride_;
    std::int64_t fallback_count_ = 0;
    std::int64_t half_sine_count_ = 0;
};

// Inlined into the sample loops: a call per sample costs more than the sine.
[[gnu::always_inline]] inline double FastTone::FastValue(std::int32_t k) {
    return fast_tone_detail::SinOfPhase(sines_, step_.PhaseAt(k)) *
           static_cast<double>(settings_.Amplitude);
}

[[gnu::always_inline]] inline bool FastTone::IsFast(std::int32_t k) {
    const std::int32_t pitch = settings_.Pitch;
    const std::int32_t rate = settings_.SampleRate;
    const std::int32_t amplitude = settings_.Amplitude;
    if (pitch != pitch_ || rate != rate_ || amplitude != amplitude_) {
        TakeStep(pitch, rate, amplitude);
    }
    // -largest_fast_k_ <= k <= largest_fast_k_ in one unsigned comparison.
    const auto largest = static_cast<std::uint32_t>(largest_fast_k_);
    return static_cast<std::uint32_t>(k) + largest <= 2 * largest;
}

[[gnu::always_inline]] inline std::int32_t FastTone::Sample(std::int32_t k) {
    if (!IsFast(k)) {
        return ExactSample(k);
    }
    return GuardedSample(k, FastValue(k));
}

// Why a ramp's fast product more than kGuardBand from a half rounds as the exact one does: the
// fast value lies within 7.5e-9 of ToneValue's (as GuardedSample counts), which a gain of at
// most 1 does not widen, and each of the two products' roundings to a double moves it by at
// most 2^-53 of 2^15, 3.6e-12: together within kValueError.
[[gnu::always_inline]] inline std::int32_t FastTone::RampSample(std::int32_t k, long double gain) {
    if (!IsFast(k)) {
        return ExactRampSample(k, gain);
    }
    const double value = static_cast<double>(static_cast<long double>(FastValue(k)) * gain);
    const double nearest = fast_tone_detail::RoundToInteger(value);
    if (std::fabs(value - nearest) > 0.5 - kGuardBand) {
        return ExactRampSample(k, gain);
    }
    return static_cast<std::int32_t>(nearest);
}

// Why a value more than kGuardBand from a half rounds as ToneValue's does. For |Amplitude| at
// most 2^15, |x| at most kLargestFastArgument (2^21) and any k of 32 bits, the fast value and
// ToneValue's differ by the sum of, in sample steps:
// - ToneValue's x = b * k rounded to 64 bits, |x| * 2^-64 <= 2^-43 rad: 3.8e-9;
// - the fast phase against b * k / 2pi, the one term that grows with k: the step's error times
//   k, |k| * (2|b| + 1) * 2^-128 turns, is below 2^-96 turns as |k| < 2^31 and |b * k| <= 2^21,
//   and the phase is rounded down to 2^-64 turns: below 4e-19 rad, 1.2e-14 (a step of 64 bits
//   alone would give up to |k| * 2^-65 turns, 1.2e-5 at k = 2^31);
// - the fast sine against the true one, kSineError with room (it is within 3e-15): 3.3e-10;
// - ToneValue's sin against the true one, below 1e-13 at these arguments: 3.3e-9;
// - the roundings of the products and of the conversion to a double, 2^-39 each: 4e-12.
// Together below 7.5e-9, within kValueError: where the fast value lies more than kGuardBand
// from every half, ToneValue's lies on the same side of each, in the same integer.
[[gnu::always_inline]] inline std::int32_t FastTone::GuardedSample(std::int32_t k, double value) {
    const double nearest = fast_tone_detail::RoundToInteger(value);
    if (std::fabs(value - nearest) > 0.5 - kGuardBand) {
        return ExactSample(k);
    }
    return static_cast<std::int32_t>(nearest);
}

}  // namespace tolvek
