#include "synth/morse/hand_timing.h"

#include <algorithm>
#include <cmath>

#include "synth/tone/extended_precision.h"

namespace tolvek {

namespace {

// Apart from the noise's and the lesson's streams of the same seed.
constexpr std::uint64_t kHandStream = 0x68616E646B657931;
// How much of a habit stays from one character to the next: it turns over in about ten.
constexpr long double kHabitKept = 0.9L;
// The share of a habitual length's variance that is the habit's.
constexpr long double kHabitShare = 0.36L;
constexpr long double kMostDeviations = 3.0L;
constexpr long double kShortestFactor = 0.25L;

}  // namespace

HandTiming::HandTiming(std::int32_t percent, std::uint64_t seed, std::int64_t grid)
    : spread_(static_cast<long double>(percent) / 100.0L),
      grid_(grid),
      engine_(seed ^ kHandStream) {
    dah_habit_ = Normal();
    gap_habit_ = Normal();
}

long double HandTiming::Normal() {
    if (spare_normal_) {
        const long double z = *spare_normal_;
        spare_normal_.reset();
        return z;
    }
    // Box and Muller's pair from two uniform values of 53 bits, the first above 0.
    constexpr long double kStep = 0x1p-53L;
    const long double u = static_cast<long double>((engine_() >> 11) + 1) * kStep;
    const long double v = static_cast<long double>(engine_() >> 11) * kStep;
    const long double radius = std::sqrt(-2.0L * std::log(u));
    spare_normal_ = radius * std::sin(kTwoPi * v);
    return radius * std::cos(kTwoPi * v);
}

long double HandTiming::Habitual(long double habit) {
    return std::sqrt(1.0L - kHabitShare) * Normal() + std::sqrt(kHabitShare) * habit;
}

void HandTiming::NextCharacter() {
    // A slow random walk that keeps a standard normal spread.
    const long double fresh = std::sqrt(1.0L - kHabitKept * kHabitKept);
    dah_habit_ = kHabitKept * dah_habit_ + fresh * Normal();
    gap_habit_ = kHabitKept * gap_habit_ + fresh * Normal();
}

std::int64_t HandTiming::Varied(std::int64_t samples, long double z) const {
    if (samples <= 0) {
        return samples;
    }
    const long double held = std::clamp(z, -kMostDeviations, kMostDeviations);
    const long double factor = std::max(1.0L + spread_ * held, kShortestFactor);
    const long double exact = static_cast<long double>(samples) * factor;
    if (grid_ > 1) {
        const auto grid = static_cast<long double>(grid_);
        return std::max<std::int64_t>(static_cast<std::int64_t>(std::nearbyintl(exact / grid)), 1) *
               grid_;
    }
    return std::max<std::int64_t>(static_cast<std::int64_t>(std::nearbyintl(exact)), 1);
}

}  // namespace tolvek
