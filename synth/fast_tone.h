#pragma once

#include <bit>
#include <cstdint>

#include "synth/extended_precision.h"
#include "synth/generator_settings.h"

namespace tolvek {

// The 16-bit sample that WriteSample makes of ToneValue, the same integer for every k, at
// a fraction of the cost of the extended-precision sine.
//
// x = b * k is formed in extended precision exactly as ToneValue forms it. x is then
// reduced by pi/2 in extended precision (error below 2^-63) and its sine evaluated in
// double, within about 1e-15 of the true sine; the value s * Amplitude is therefore within
// about 3e-11 of ToneValue's. Only a value within kGuardBand of a rounding boundary
// (n + 0.5) could round to another integer than ToneValue's; such samples, and settings
// outside the range that the error bound covers, are computed by ToneValue itself.
class FastTone {
  public:
    // How close to a half a value may come before ToneValue decides it.
    static constexpr double kGuardBand = 1e-6;
    // Beyond this |x| the sample is left to ToneValue (the longest tones reach 1.6e6).
    static constexpr long double kLargestFastArgument = 0x1p21L;
    // Beyond this |Amplitude| the value's own rounding error could reach the guard band.
    static constexpr std::int32_t kLargestFastAmplitude = 32768;

    explicit FastTone(const GeneratorSettings& settings) : settings_(settings) {}

    // The integer that WriteSample writes for ToneValue(settings, k), with Pitch,
    // SampleRate and Amplitude read now. Raises DivisionByZeroError for a rate of 0.
    std::int32_t Sample(std::int32_t k);

    // Samples so far that were handed to ToneValue.
    std::int64_t fallback_count() const noexcept { return fallback_count_; }

  private:
    // Forms b afresh for a new pitch or rate, as ToneValue's steps 1 and 2 do.
    void TakeStep(std::int32_t pitch, std::int32_t rate);
    std::int32_t ExactSample(std::int32_t k);

    const GeneratorSettings& settings_;
    std::int32_t pitch_ = 0;
    std::int32_t rate_ = 0;
    long double step_ = 0.0L;
    std::int64_t fallback_count_ = 0;
};

namespace fast_tone_detail {

// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 to 130 bits; the first two have 32 significant
// bits each, so their products with a quadrant number below 2^32 are exact.
inline constexpr long double kHalfPi1 = 0x1.921fb544p0L;
inline constexpr long double kHalfPi2 = 0x1.0b4611a6p-34L;
inline constexpr long double kHalfPi3 = 0x1.3198a2e03707344ap-69L;
inline constexpr double kTwoOverPi = 0.6366197723675814;

// Adding and subtracting it rounds a double below 2^51 to an integer, half to even.
inline constexpr double kRoundingShift = 0x1.8p52;

inline double RoundToInteger(double v) {
    return (v + kRoundingShift) - kRoundingShift;
}

// Taylor series to r^15 and r^16: for |r| <= pi/4 the terms left out stay below 5e-17.
inline double SinNearZero(double r) {
    const double z = r * r;
    double p = -1.0 / 1307674368000.0;
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * (z * p);
}

inline double CosNearZero(double r) {
    const double z = r * r;
    double p = 1.0 / 20922789888000.0;
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    p = p * z - 0.5;
    return 1.0 + z * p;
}

// sin x for |x| < kLargestFastArgument, within about 1e-15.
inline double Sin(long double x) {
    const double quadrant = RoundToInteger(static_cast<double>(x) * kTwoOverPi);
    const auto n = static_cast<std::int32_t>(quadrant);
    const long double q = n;
    const long double r = ((x - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3;
    const double reduced = static_cast<double>(r);
    // Both series and a select by bit masks: the quadrant changes too often for a branch.
    const auto sin_bits = std::bit_cast<std::uint64_t>(SinNearZero(reduced));
    const auto cos_bits = std::bit_cast<std::uint64_t>(CosNearZero(reduced));
    const std::uint64_t odd = 0 - static_cast<std::uint64_t>(n & 1);
    const std::uint64_t sign = static_cast<std::uint64_t>(n & 2) << 62;
    return std::bit_cast<double>(((cos_bits & odd) | (sin_bits & ~odd)) ^ sign);
}

}  // namespace fast_tone_detail

inline std::int32_t FastTone::Sample(std::int32_t k) {
    const std::int32_t pitch = settings_.Pitch;
    const std::int32_t rate = settings_.SampleRate;
    const std::int32_t amplitude = settings_.Amplitude;
    if (pitch != pitch_ || rate != rate_ || rate == 0) {
        TakeStep(pitch, rate);
    }
    const long double x = step_ * static_cast<long double>(k);
    if (!(x < kLargestFastArgument && x > -kLargestFastArgument) ||
        amplitude > kLargestFastAmplitude || amplitude < -kLargestFastAmplitude) {
        return ExactSample(k);
    }
    const double value = fast_tone_detail::Sin(x) * static_cast<double>(amplitude);
    const double nearest = fast_tone_detail::RoundToInteger(value);
    const double distance = value - nearest;
    if (distance > 0.5 - kGuardBand || distance < kGuardBand - 0.5) {
        return ExactSample(k);
    }
    return static_cast<std::int32_t>(nearest);
}

}  // namespace tolvek
