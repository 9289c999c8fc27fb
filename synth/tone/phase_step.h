#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tolvek {

// The compiler's 128-bit integers: exact 64 by 64-bit products for the phase.
__extension__ using UnsignedPhase = unsigned __int128;
__extension__ using SignedPhase = __int128;

// A tone's phase step b / 2pi as a binary fraction of a turn of 128 bits. Sample k's phase,
// k times the step wrapping at whole turns, is exact in integers, so its error is k times
// the step's: below (2|b| + 1) * 2^-128 turns for each k, 2^-96 turns at the largest k (2^31)
// of a tone whose b * k stays within 2^22.
class PhaseStep {
public:
    // Beyond this |b| no step is formed (it is 0): no sample but the 0th would come out
    // within the fast path's argument, and the error bound above would not hold.
    static constexpr long double kLargestStep = 0x1p63L;

    // 1 / 2pi * 2^128, rounded down: the bits of 2 / pi as every argument reduction
    // tables them, shifted by two.
    static constexpr UnsignedPhase kTurnsPerRadian =
        (UnsignedPhase{0x28be60db9391054aULL} << 64) | UnsignedPhase{0x7f09d5f47d4d3770ULL};

    PhaseStep() = default;

    // A number above 0 as significand * 2^(exponent - 64), the significand's top bit set.
    struct Parts {
        std::uint64_t significand;
        int exponent;
    };

    // |b| for b other than 0, exactly: the x87 format's bits, read without a call (a normal
    // number's leading bit is stored).
    static Parts PartsOf(long double b) {
        Parts parts{};
        std::uint16_t sign_and_exponent = 0;
        std::memcpy(&parts.significand, &b, sizeof parts.significand);
        std::memcpy(&sign_and_exponent, reinterpret_cast<const unsigned char*>(&b) + 8,
                    sizeof sign_and_exponent);
        parts.exponent = (sign_and_exponent & 0x7fff) - 16382;
        if ((sign_and_exponent & 0x7fff) == 0) {
            // Subnormal: normalised by the library instead.
            parts.significand = static_cast<std::uint64_t>(
                std::ldexp(std::frexp(std::fabs(b), &parts.exponent), 64));
        }
        return parts;
    }

    // frac(b / 2pi) in units of 2^-128 turns from b's 64 significant bits times the constant
    // above, exact in integers and then rounded down: the true step lies within 2|b| + 1
    // units above it for a positive b and below it for a negative one.
    explicit PhaseStep(long double b) {
        if (!(std::fabs(b) <= kLargestStep) || b == 0.0L) {
            return;
        }
        const UnsignedPhase step = OfPositive(PartsOf(b)).step_;
        step_ = b < 0.0L ? -step : step;
    }

    // The same for a positive number given by its parts, at most kLargestStep.
    static PhaseStep OfPositive(Parts parts) {
        const UnsignedPhase low_product =
            UnsignedPhase{parts.significand} * static_cast<std::uint64_t>(kTurnsPerRadian);
        const UnsignedPhase high_product =
            UnsignedPhase{parts.significand} * static_cast<std::uint64_t>(kTurnsPerRadian >> 64);
        // The 192-bit product as its upper 128 bits and its lowest 64.
        const auto lowest = static_cast<std::uint64_t>(low_product);
        const UnsignedPhase upper = high_product + (low_product >> 64);
        // The step is the product shifted right by 64 - exponent, modulo whole turns.
        const int shift = 64 - parts.exponent;
        PhaseStep step;
        if (shift == 0) {
            step.step_ = (upper << 64) | lowest;
        } else if (shift < 64) {
            step.step_ = (upper << (64 - shift)) | (lowest >> shift);
        } else if (shift < 192) {
            step.step_ = upper >> (shift - 64);
        }
        return step;
    }

    // Sample k's phase in units of 2^-64 turns, rounded down (k as a signed number, so a
    // negative k gives the phase of -k mirrored).
    [[gnu::always_inline]] std::uint64_t PhaseAt(std::int64_t k) const {
        const auto whole = static_cast<UnsignedPhase>(SignedPhase{k}) * step_;
        return static_cast<std::uint64_t>(whole >> 64);
    }

    // The step itself, in units of 2^-128 turns.
    UnsignedPhase Fraction() const { return step_; }

private:
    UnsignedPhase step_ = 0;
};

}  // namespace tolvek
