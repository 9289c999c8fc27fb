#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace tolvek {

// The lengths a human hand gives the elements and gaps a machine would key evenly. Every
// length is scaled by 1 + s z, with s the spread and z a standard normal value (held within
// 3 standard deviations, and the length above a quarter of itself). A dit's and an element
// gap's z are drawn afresh each time. A dah's and a letter or word gap's z are part drawn
// afresh and part a habit that wanders slowly from character to character, so that the
// dah/dit ratio and the spacing drift as a hand's do; the parts' variances add to 1, so every
// length has the spread's standard deviation. The draws are the class's own arithmetic over
// std::mt19937_64 (the standard's distributions differ between libraries), so a seed gives
// the same hand everywhere.
class HandTiming {
public:
    // Every length is a multiple of grid samples where grid is above 1 (at least one grid).
    HandTiming(std::int32_t percent, std::uint64_t seed, std::int64_t grid = 0);

    std::int64_t Dit(std::int64_t samples) { return Varied(samples, Normal()); }
    std::int64_t Dah(std::int64_t samples) { return Varied(samples, Habitual(dah_habit_)); }
    std::int64_t ElementGap(std::int64_t samples) { return Varied(samples, Normal()); }
    // A letter's or a word's gap.
    std::int64_t LetterGap(std::int64_t samples) { return Varied(samples, Habitual(gap_habit_)); }

    // The habits move on, once at every character's end.
    void NextCharacter();

private:
    long double Normal();
    long double Habitual(long double habit);
    std::int64_t Varied(std::int64_t samples, long double z) const;

    long double spread_;
    std::int64_t grid_;
    std::mt19937_64 engine_;
    std::optional<long double> spare_normal_;
    long double dah_habit_ = 0.0L;
    long double gap_habit_ = 0.0L;
};

}  // namespace tolvek
