#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolvek {

// The fast path's sine of a phase in units of 2^-64 turns, and its rounding to an integer.
namespace fast_tone_detail {

// 2pi / 2^64: one unit of the phase in radians.
inline constexpr double kRadiansPerPhaseUnit = 0x1.921fb54442d18p-62;

// Adding and subtracting it rounds a double below 2^51 to an integer, half to even.
inline constexpr double kRoundingShift = 0x1.8p52;

inline double RoundToInteger(double v) {
    return (v + kRoundingShift) - kRoundingShift;
}

// A turn in this many sectors: small enough remainders that two terms of each series do.
inline constexpr int kSectorBits = 10;
inline constexpr std::size_t kSectors = std::size_t{1} << kSectorBits;

// sin(2 pi j / kSectors) for j = 0 to kSectors - 1, each within half a unit in the last
// place of the true value, made once.
const std::array<double, kSectors>& SectorSines();

// sin of a phase in units of 2^-64 turns, within about 3e-15: the phase is the start of
// sector j plus r with |r| <= pi / kSectors, then sin = sin_j cos r + cos_j sin r. The series
// for sin r and cos r - 1 leave out terms below 2.5e-15 and 2e-18.
inline double SinOfPhase(const double* sines, std::uint64_t phase) {
    constexpr int kSectorShift = 64 - kSectorBits;
    const std::uint64_t j = (phase + (std::uint64_t{1} << (kSectorShift - 1))) >> kSectorShift;
    // Modular, so the last sector's phases come out as small negative remainders.
    const auto rest = static_cast<std::int64_t>(phase - (j << kSectorShift));
    const double r = static_cast<double>(rest) * kRadiansPerPhaseUnit;
    const double sin_j = sines[j];
    const double cos_j = sines[(j + kSectors / 4) % kSectors];
    const double z = r * r;
    const double sin_r = r + r * (z * (-1.0 / 6.0));
    const double cos_r_less_one = z * (-0.5 + z * (1.0 / 24.0));
    return sin_j + (cos_j * sin_r + sin_j * cos_r_less_one);
}

}  // namespace fast_tone_detail

}  // namespace tolvek
