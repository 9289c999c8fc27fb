#include "synth/tone/half_sine_samples.h"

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
constexpr long double kLargestArgument = 0x1p21L;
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
    : pitch_(pitch), rate_(rate), amplitude_(amplitude), b_(b) {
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

std::optional<std::int32_t> HalfSineSamples::Decide(std::int32_t k) const {
    if (k < 1) {
        return std::nullopt;
    }
    // The exact phase pitch * k / rate: sin is +-1/2 at 1, 5, 7 and 11 twelfths of a turn.
    const std::int64_t twelve_times_rest = 12 * ((pitch_ * k) % rate_);
    int twelfth = 0;
    for (const int candidate : {1, 5, 7, 11}) {
        if (twelve_times_rest == candidate * rate_) {
            twelfth = candidate;
        }
    }
    if (twelfth == 0) {
        return std::nullopt;
    }
    // ToneValue's step 3, then x's phase less twelfth / 12 as 12 d, wrapping at whole turns.
    const long double x = b_ * static_cast<long double>(k);
    if (!(x <= kLargestArgument)) {
        return std::nullopt;
    }
    const auto twelve_d = static_cast<SignedPhase>(PhaseStep(x).Fraction() * 12);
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
