#include "synth/random/reproducible_math.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tolvek {

namespace {

static_assert(std::numeric_limits<double>::is_iec559, "the same bits need IEEE 754 doubles");

// ln 2 in two parts: the high one has its low 11 bits clear, so that k times it is exact for
// every |k| below 2^11.
constexpr double kLn2High = 0x1.62e42fefa3800p-1;
constexpr double kLn2Low = 0x1.ef35793c76730p-45;
constexpr double kInverseLn2 = 0x1.71547652b82fep0;
// Adding and subtracting it rounds a double below 2^51 to an integer, half to even.
constexpr double kRoundingShift = 0x1.8p52;

// 1 / n! for n = 0 to kExpTerms, each from the one before by a division, made by the
// compiler in the same IEEE 754 arithmetic.
constexpr int kExpTerms = 13;
constexpr std::array<double, kExpTerms + 1> kInverseFactorials = [] {
    std::array<double, kExpTerms + 1> c{};
    c[0] = 1;
    for (int n = 1; n <= kExpTerms; ++n) {
        c[n] = c[n - 1] / n;
    }
    return c;
}();

// 2^k, exactly, for k from -1022 to 1023.
double PowerOfTwo(int k) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

}  // namespace

double ReproducibleExp(double x) {
    // x = k ln 2 + r with |r| <= ln 2 / 2, then e^x = 2^k e^r.
    const double k = (x * kInverseLn2 + kRoundingShift) - kRoundingShift;
    const double r = (x - k * kLn2High) - k * kLn2Low;
    // The Taylor series of e^r to r^13 / 13! by Horner's rule; the rest is below 2^-57 of
    // it for |r| <= 0.35.
    double sum = kInverseFactorials[kExpTerms];
    for (int n = kExpTerms - 1; n >= 0; --n) {
        sum = sum * r + kInverseFactorials[n];
    }
    // A product with a power of two is exact while both it and the result are normal, as
    // ldexp would give, without a call.
    const int exponent = static_cast<int>(k);
    if (exponent > -1021 && exponent < 1023) {
        return sum * PowerOfTwo(exponent);
    }
    return std::ldexp(sum, exponent);
}

double ReproducibleLog(double x) {
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)), then ln x = e ln 2 + 2 atanh((m - 1) / (m + 1)).
    int e = 0;
    double m = std::frexp(x, &e);  // m in [1/2, 1)
    if (m < 0x1.6a09e667f3bcdp-1) {
        m *= 2;
        --e;
    }
    const double s = (m - 1) / (m + 1);  // |s| <= 0.172
    const double s2 = s * s;
    // 2 (s + s^3 / 3 + ... + s^21 / 21); the rest is below 2^-60 of the sum.
    constexpr int kLastPower = 21;
    double series = 1.0 / kLastPower;
    for (int n = kLastPower - 2; n >= 1; n -= 2) {
        series = 1.0 / n + s2 * series;
    }
    const double log_m = 2 * s * series;
    return (e * kLn2High + log_m) + e * kLn2Low;
}

}  // namespace tolvek
