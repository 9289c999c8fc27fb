#pragma once

#include <cmath>
#include <cstdint>

#include "synth/extended_precision.h"
#include "synth/generator_settings.h"

namespace tolvek {

// The 16-bit sample that WriteSample makes of ToneValue, the same integer for every k, at
// a fraction of the cost of the extended-precision sine.
//
// x = b * k is formed in extended precision exactly as ToneValue forms it. x is then reduced
// by pi/32 in extended precision (error below 2^-63) and its sine evaluated in double from a
// table and two short series, within about 2e-16 of the true sine; the value s * Amplitude is
// therefore within about 1e-11 of ToneValue's. Only a value within kGuardBand of a rounding
// boundary (n + 0.5) could round to another integer than ToneValue's: such samples, and
// settings outside the range that this bound covers, are computed by ToneValue itself.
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
    // The largest |k| whose x = b * k stays within kLargestFastArgument.
    std::int32_t largest_fast_k_ = 0;
    std::int64_t fallback_count_ = 0;
};

namespace fast_tone_detail {

// pi/32 = kStep1 + kStep2 + kStep3 to 130 bits; the first two have 32 significant bits
// each, so their products with a whole multiple below 2^32 are exact.
inline constexpr long double kStep1 = 0x1.921fb544p-4L;
inline constexpr long double kStep2 = 0x1.0b4611a6p-38L;
inline constexpr long double kStep3 = 0x1.3198a2e03707344ap-73L;
inline constexpr long double kThirtyTwoOverPi = 10.18591635788130148921L;

// Adding and subtracting it rounds an extended value below 2^62 to an integer.
inline constexpr long double kIntegerShift = 0x1.8p63L;

// Adding and subtracting it rounds a double below 2^51 to an integer, half to even.
inline constexpr double kRoundingShift = 0x1.8p52;

inline double RoundToInteger(double v) {
    return (v + kRoundingShift) - kRoundingShift;
}

// sin(j pi / 32) for j = 0 to 63, each the double nearest to the true value.
inline constexpr double kSines[64] = {
    0.0,
    0x1.917a6bc29b42cp-4,
    0x1.8f8b83c69a60bp-3,
    0x1.294062ed59f06p-2,
    0x1.87de2a6aea963p-2,
    0x1.e2b5d3806f63bp-2,
    0x1.1c73b39ae68c8p-1,
    0x1.44cf325091dd6p-1,
    0x1.6a09e667f3bcdp-1,
    0x1.8bc806b151741p-1,
    0x1.a9b66290ea1a3p-1,
    0x1.c38b2f180bdb1p-1,
    0x1.d906bcf328d46p-1,
    0x1.e9f4156c62ddap-1,
    0x1.f6297cff75cb0p-1,
    0x1.fd88da3d12526p-1,
    0x1.0000000000000p+0,
    0x1.fd88da3d12526p-1,
    0x1.f6297cff75cb0p-1,
    0x1.e9f4156c62ddap-1,
    0x1.d906bcf328d46p-1,
    0x1.c38b2f180bdb1p-1,
    0x1.a9b66290ea1a3p-1,
    0x1.8bc806b151741p-1,
    0x1.6a09e667f3bcdp-1,
    0x1.44cf325091dd6p-1,
    0x1.1c73b39ae68c8p-1,
    0x1.e2b5d3806f63bp-2,
    0x1.87de2a6aea963p-2,
    0x1.294062ed59f06p-2,
    0x1.8f8b83c69a60bp-3,
    0x1.917a6bc29b42cp-4,
    0.0,
    -0x1.917a6bc29b42cp-4,
    -0x1.8f8b83c69a60bp-3,
    -0x1.294062ed59f06p-2,
    -0x1.87de2a6aea963p-2,
    -0x1.e2b5d3806f63bp-2,
    -0x1.1c73b39ae68c8p-1,
    -0x1.44cf325091dd6p-1,
    -0x1.6a09e667f3bcdp-1,
    -0x1.8bc806b151741p-1,
    -0x1.a9b66290ea1a3p-1,
    -0x1.c38b2f180bdb1p-1,
    -0x1.d906bcf328d46p-1,
    -0x1.e9f4156c62ddap-1,
    -0x1.f6297cff75cb0p-1,
    -0x1.fd88da3d12526p-1,
    -0x1.0000000000000p+0,
    -0x1.fd88da3d12526p-1,
    -0x1.f6297cff75cb0p-1,
    -0x1.e9f4156c62ddap-1,
    -0x1.d906bcf328d46p-1,
    -0x1.c38b2f180bdb1p-1,
    -0x1.a9b66290ea1a3p-1,
    -0x1.8bc806b151741p-1,
    -0x1.6a09e667f3bcdp-1,
    -0x1.44cf325091dd6p-1,
    -0x1.1c73b39ae68c8p-1,
    -0x1.e2b5d3806f63bp-2,
    -0x1.87de2a6aea963p-2,
    -0x1.294062ed59f06p-2,
    -0x1.8f8b83c69a60bp-3,
    -0x1.917a6bc29b42cp-4,
};

// sin x for |x| < kLargestFastArgument, within about 2e-16: x = j pi/32 + r with
// |r| <= pi/64, then sin x = sin(j pi/32) cos r + cos(j pi/32) sin r. The series for sin r
// and cos r - 1 leave out terms below 5e-18.
inline double Sin(long double x) {
    const long double multiple = (x * kThirtyTwoOverPi + kIntegerShift) - kIntegerShift;
    const long double reduced = ((x - multiple * kStep1) - multiple * kStep2) - multiple * kStep3;
    const double r = static_cast<double>(reduced);
    const auto j =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<double>(multiple)));
    const double sin_j = kSines[j % 64];
    const double cos_j = kSines[(j + 16) % 64];
    const double z = r * r;
    const double sin_r = r + r * (z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0))));
    const double cos_r_less_one =
        z * (-0.5 + z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0))));
    return sin_j + (cos_j * sin_r + sin_j * cos_r_less_one);
}

}  // namespace fast_tone_detail

// Inlined into the sample loops: a call per sample costs more than the sine.
[[gnu::always_inline]] inline std::int32_t FastTone::Sample(std::int32_t k) {
    const std::int32_t pitch = settings_.Pitch;
    const std::int32_t rate = settings_.SampleRate;
    const std::int32_t amplitude = settings_.Amplitude;
    if (pitch != pitch_ || rate != rate_ || rate == 0) {
        TakeStep(pitch, rate);
    }
    if (k > largest_fast_k_ || k < -largest_fast_k_ || amplitude > kLargestFastAmplitude ||
        amplitude < -kLargestFastAmplitude) {
        return ExactSample(k);
    }
    const long double x = step_ * static_cast<long double>(k);
    const double value = fast_tone_detail::Sin(x) * static_cast<double>(amplitude);
    const double nearest = fast_tone_detail::RoundToInteger(value);
    if (std::fabs(value - nearest) > 0.5 - kGuardBand) {
        return ExactSample(k);
    }
    return static_cast<std::int32_t>(nearest);
}

}  // namespace tolvek
