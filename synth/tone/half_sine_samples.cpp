#include "synth/tone/half_sine_samples.h"

#include <bit>
#include <cmath>
#include <initializer_list>

#include "synth/tone/extended_precision.h"
#include "synth/tone/phase_step.h"
#include "synth/tone/tone.h"

namespace tolvek {

namespace {

// The divide is looked for within this of the sine: s * Amplitude then moves by at least
// 2^-40, far more than the double's rounding of it (2^-53 of it), and every s that ToneValue
// can give lies within 2^-41.
constexpr long double kReach = 0x1p-40L;
// |sin x - sin x*| stays below cos x* * 2^-42 where the argument holds; beyond, it does not.
constexpr double kLargestDeviation = 0x1p-42;
constexpr int kLargestExponent = 21;
// 12 d is taken in units of 2^-88 turns (rounded down: 2^-85 rad at most), and 2pi / 12
// radians per such unit turn it into 2pi d.
constexpr int kCoarseShift = 40;
constexpr SignedPhase kLargestCoarse = SignedPhase{1} << 60;
constexpr double kRadiansPerCoarseUnit = static_cast<double>(kTwoPi / 12.0L) * 0x1p-88;
constexpr double kCosineAtTwelfth = 0.86602540378443864676;

// The integer that ToneValue's steps 5 and 6 and WriteSample make of a sine s.
std::int32_t SampleOfSine(long double s, std::int32_t amplitude) {
    const long double p = s * static_cast<long double>(amplitude);
    return SampleWord(static_cast<double>(p));
}

}  // namespace

HalfSineSamples::HalfSineSamples(std::int32_t pitch, std::int32_t rate, std::int32_t amplitude,
                                 long double b)
    : pitch_(pitch), rate_(rate), amplitude_(amplitude), b_parts_(PhaseStep::PartsOf(b)) {
    plus_half_ = DivideAt(0.5L);
    minus_half_ = DivideAt(-0.5L);
}

HalfSineSamples::Divide HalfSineSamples::DivideAt(long double t) const {
    long double below = t - kReach;
    long double above = t + kReach;
    Divide divide;
    divide.below = SampleOfSine(below, amplitude_);
    divide.at_or_above = SampleOfSine(above, amplitude_);
    if (divide.below == divide.at_or_above) {
        return divide;
    }
    // Monotone in s: halve the interval until its ends are neighbours.
    for (;;) {
        const long double middle = below + (above - below) / 2;
        if (middle <= below || middle >= above) {
            break;
        }
        if (SampleOfSine(middle, amplitude_) == divide.at_or_above) {
            above = middle;
        } else {
            below = middle;
        }
    }
    divide.at = static_cast<double>(above - t);
    return divide;
}

int HalfSineSamples::TwelfthOf(std::int32_t k) const {
    if (k < 1) {
        return 0;
    }
    const std::int64_t twelve_times_rest = 12 * ((pitch_ * k) % rate_);
    for (const int twelfth : {1, 5, 7, 11}) {
        if (twelve_times_rest == twelfth * rate_) {
            return twelfth;
        }
    }
    return 0;
}

std::optional<std::int32_t> HalfSineSamples::Decide(std::int32_t k) const {
    const int twelfth = TwelfthOf(k);
    if (twelfth == 0) {
        return std::nullopt;
    }
    return DecideAt(k, twelfth);
}

std::optional<std::int32_t> HalfSineSamples::DecideAt(std::int32_t k, int twelfth) const {
    // ToneValue's step 3, x = b * k rounded to 64 bits, half to even, formed exactly in
    // integers (faster than the x87 unit's loads and stores); then x's phase less twelfth / 12
    // as 12 d, wrapping at whole turns.
    const UnsignedPhase product =
        UnsignedPhase{b_parts_.significand} * static_cast<std::uint64_t>(k);
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const int extra = high == 0 ? 0 : 64 - std::countl_zero(high);
    PhaseStep::Parts x{static_cast<std::uint64_t>(product >> extra), b_parts_.exponent + extra};
    if (extra > 0) {
        const UnsignedPhase rest = product & ((UnsignedPhase{1} << extra) - 1);
        const UnsignedPhase half = UnsignedPhase{1} << (extra - 1);
        if (rest > half || (rest == half && (x.significand & 1) != 0)) {
            ++x.significand;
            if (x.significand == 0) {
                // Carried up to 2^64.
                x.significand = std::uint64_t{1} << 63;
                ++x.exponent;
            }
        }
    }
    // x < 2^(exponent): within the largest argument below 2^21.
    if (x.exponent > kLargestExponent) {
        return std::nullopt;
    }
    const auto twelve_d = static_cast<SignedPhase>(PhaseStep::OfPositive(x).Fraction() * 12);
    // In units of 2^-88 turns, a 64-bit integer where the argument holds (|12 d| < 2^-41).
    const SignedPhase coarse = twelve_d >> kCoarseShift;
    if (coarse >= kLargestCoarse || coarse <= -kLargestCoarse) {
        return std::nullopt;
    }
    const double cosine = twelfth == 1 || twelfth == 11 ? kCosineAtTwelfth : -kCosineAtTwelfth;
    const double deviation =
        cosine * (static_cast<double>(static_cast<std::int64_t>(coarse)) * kRadiansPerCoarseUnit);
    if (!(std::fabs(deviation) < kLargestDeviation)) {
        return std::nullopt;
    }
    const Divide& divide = twelfth < 6 ? plus_half_ : minus_half_;
    if (divide.below == divide.at_or_above) {
        return divide.below;
    }
    const double from_divide = deviation - divide.at;
    if (from_divide > kMargin) {
        return divide.at_or_above;
    }
    if (from_divide < -kMargin) {
        return divide.below;
    }
    return std::nullopt;
}

}  // namespace tolvek
