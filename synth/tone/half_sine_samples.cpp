#include "synth/tone/half_sine_samples.h"

#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>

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

double CosineAt(int twelfth) {
    return twelfth == 1 || twelfth == 11 ? kCosineAtTwelfth : -kCosineAtTwelfth;
}

// The integer that ToneValue's steps 5 and 6 and WriteSample make of a sine s.
std::int32_t SampleOfSine(long double s, std::int32_t amplitude) {
    const long double p = s * static_cast<long double>(amplitude);
    return SampleWord(static_cast<double>(p));
}

}  // namespace

HalfSineSamples::HalfSineSamples(std::int32_t pitch, std::int32_t rate, std::int32_t amplitude,
                                 long double b)
    : pitch_(pitch), rate_(rate), amplitude_(amplitude), b_parts_(PhaseStep::PartsOf(b)), step_(b) {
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
    const double deviation = static_cast<double>(static_cast<std::int64_t>(coarse)) *
                             kRadiansPerCoarseUnit * CosineAt(twelfth);
    return DecideDeviation(deviation, twelfth);
}

std::optional<std::int32_t> HalfSineSamples::DecideDeviation(double deviation, int twelfth) const {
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

// The run's x = b * k is the exact product b * k plus its rounding r, so its phase is
// k * frac(b / 2pi) plus r / 2pi. The step is PhaseStep's, within (2b + 1) * 2^-128 turns;
// k times that is below 2^-96 turns where b * k <= 2^21 (checked for every sample) and
// k < 2^31. So 2pi d, the angle that DecideAt forms from x's own phase, is here
// 2pi (k * step - twelfth / 12) + r within far less than DecideAt's 2^-82, r exact in a double
// (below 2^31 units of the product's last bit). The products b * k and k * step follow by
// additions from one sample to the next; the rest is as DecideAt.
std::int64_t HalfSineSamples::DecideEvery(std::int32_t first, std::int32_t period,
                                          std::int64_t count, int twelfth, std::int16_t* out,
                                          std::ptrdiff_t stride) const {
    if (first < 1 || period < 1 ||
        std::int64_t{first} + (count - 1) * period > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    const double cosine = CosineAt(twelfth);
    // One unit of the product b's significand * k, in radians: the exact product's weight.
    const double radians_per_product_unit = std::ldexp(1.0, b_parts_.exponent - 64);
    UnsignedPhase product = UnsignedPhase{b_parts_.significand} * static_cast<std::uint64_t>(first);
    const UnsignedPhase product_step =
        UnsignedPhase{b_parts_.significand} * static_cast<std::uint64_t>(period);
    UnsignedPhase phase = step_.Fraction() * static_cast<std::uint64_t>(first);
    const UnsignedPhase phase_step = step_.Fraction() * static_cast<std::uint64_t>(period);
    for (std::int64_t n = 0; n < count; ++n) {
        const auto high = static_cast<std::uint64_t>(product >> 64);
        const int extra = high == 0 ? 0 : 64 - std::countl_zero(high);
        // x's exponent, and r = x - b * k in product units, rounded half to even.
        int exponent = b_parts_.exponent + extra;
        std::int64_t rounding = 0;
        if (extra > 0) {
            const auto rest = static_cast<std::int64_t>(static_cast<std::uint64_t>(product) &
                                                        ((std::uint64_t{1} << extra) - 1));
            const std::int64_t half = std::int64_t{1} << (extra - 1);
            const bool odd = ((product >> extra) & 1) != 0;
            const bool up = rest > half || (rest == half && odd);
            rounding = up ? (std::int64_t{1} << extra) - rest : -rest;
            // Rounding up to 2^64 carries into the exponent.
            if (up && static_cast<std::uint64_t>(product >> extra) == ~std::uint64_t{0}) {
                ++exponent;
            }
        }
        if (exponent > kLargestExponent) {
            return n;
        }
        const auto twelve_d = static_cast<SignedPhase>(phase * 12);
        const SignedPhase coarse = twelve_d >> kCoarseShift;
        if (coarse >= kLargestCoarse || coarse <= -kLargestCoarse) {
            return n;
        }
        const double angle =
            static_cast<double>(static_cast<std::int64_t>(coarse)) * kRadiansPerCoarseUnit +
            static_cast<double>(rounding) * radians_per_product_unit;
        const std::optional<std::int32_t> sample = DecideDeviation(cosine * angle, twelfth);
        if (!sample) {
            return n;
        }
        out[n * stride] = static_cast<std::int16_t>(*sample);
        product += product_step;
        phase += phase_step;
    }
    return count;
}

}  // namespace tolvek
