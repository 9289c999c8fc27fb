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

struct SineAndCosine {
    long double sine = 0;
    long double cosine = 1;
};

// The sine and cosine of the angle of turn whole turns (0 <= turn < 1, of 53 bits), each from
// an angle of at most an eighth of a turn: beyond that the library reduces a long double angle
// the slow way, a tenth of a run with hands.
SineAndCosine OfTurn(long double turn) {
    const long double quarters = 4 * turn;  // exact: a power of two
    const int quadrant = static_cast<int>(quarters);
    const long double within = quarters - quadrant;                   // exact
    const long double folded = within <= 0.5L ? within : 1 - within;  // exact
    const long double angle = folded * (kTwoPi / 4);
    const long double near = std::sin(angle);
    const long double far = std::cos(angle);
    const long double s = within <= 0.5L ? near : far;  // of the angle within the quadrant
    const long double c = within <= 0.5L ? far : near;
    switch (quadrant) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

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
    const SineAndCosine turn = OfTurn(v);
    spare_normal_ = radius * turn.sine;
    return radius * turn.cosine;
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
        return std::max<std::int64_t>(static_cast<std::int64_t>(NearestInteger(exact / grid)), 1) *
               grid_;
    }
    return std::max<std::int64_t>(static_cast<std::int64_t>(NearestInteger(exact)), 1);
}

}  // namespace tolvek
