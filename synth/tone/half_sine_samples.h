#pragma once

#include <cstdint>
#include <optional>

#include "synth/tone/phase_step.h"

namespace tolvek {

// The samples of a tone whose sine is exactly +1/2 or -1/2 (phase 1/12, 5/12, 7/12 or 11/12
// of a turn), decided without ToneValue's extended sine. At an odd amplitude their values lie
// within a hair of a half, so every one of them would go to ToneValue; in a tone whose period
// is a multiple of 12 that is four samples a period.
//
// Why the decision is ToneValue's. ToneValue's x = b * k is formed here as it does; x differs
// from the point x* = 2pi (n + j/12) by at most its four roundings, |x| * 2^-63 <= 2^-42 for
// |x| <= 2^21. The phase of x, frac(x / 2pi), comes from PhaseStep within 2^-106 turns, so
// d = phase - j/12 and sin x - sin x* = cos x* * sin(2pi d) + sin x* * (cos(2pi d) - 1) =
// cos x* * 2pi d within (2pi d)^2 / 4 + 2^-86 < 2^-82. ToneValue's sin x (glibc's sinl, whose
// known errors are a few units of 2^-64 at 1/2; no function's reaches 9) lies within
// kSineError of it. The rest of ToneValue, s * Amplitude in extended precision, to a double,
// to an integer, is monotone in s: one long double, found by bisection once per amplitude,
// divides the s that give the upper integer from those that give the lower. Where sin x is
// farther than kMargin from that divide, ToneValue's s lies on the same side of it; closer,
// the caller asks ToneValue.
class HalfSineSamples {
public:
    // Far above ToneValue's sine error, 64 units of 2^-64.
    static constexpr long double kSineError = 0x1p-58L;
    // kSineError with the error of the computed sin x - sin x*, below 2^-82, and the rounding
    // of the comparison.
    static constexpr double kMargin = 0x1p-57;
    static_assert(kMargin >= 2 * static_cast<double>(kSineError));

    // For the settings of ToneValue and its b (step 2), at a pitch and rate above 0.
    HalfSineSamples(std::int32_t pitch, std::int32_t rate, std::int32_t amplitude, long double b);

    // The twelfth of a turn (1, 5, 7 or 11) that is sample k's exact phase (k >= 1), where its
    // sine is +-1/2; 0 for any other sample. The same for k and k plus a period.
    int TwelfthOf(std::int32_t k) const;

    // ToneValue's integer for sample k at that twelfth if the decision is sure; nothing
    // otherwise.
    std::optional<std::int32_t> DecideAt(std::int32_t k, int twelfth) const;

    // Both in one.
    std::optional<std::int32_t> Decide(std::int32_t k) const;

    // DecideAt for the count samples first, first + period, first + 2 period, ... (all at
    // that twelfth) into out[0], out[stride], ...; x = b * k and its phase follow from one
    // sample to the next by additions. Stops at the first it cannot decide and returns how
    // many it decided before it (count when all).
    std::int64_t DecideEvery(std::int32_t first, std::int32_t period, std::int64_t count,
                             int twelfth, std::int16_t* out, std::ptrdiff_t stride) const;

private:
    // Near the sine t: the integer of an s below the divide and of one at or above it, and
    // the divide as s - t (exact in a double: a few bits at most 2^-40).
    struct Divide {
        std::int32_t below = 0;
        std::int32_t at_or_above = 0;
        double at = 0.0;
    };
    Divide DivideAt(long double t) const;
    // The decision for a deviation sin x - sin x* at the sine of that twelfth.
    std::optional<std::int32_t> DecideDeviation(double deviation, int twelfth) const;

    std::int64_t pitch_;
    std::int64_t rate_;
    std::int32_t amplitude_;
    // b's bits, from which x = b * k is formed in integers as the x87 multiply rounds it.
    PhaseStep::Parts b_parts_;
    // frac(b / 2pi), for the run's phases.
    PhaseStep step_;
    Divide plus_half_;
    Divide minus_half_;
};

}  // namespace tolvek
