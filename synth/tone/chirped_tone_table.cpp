/*
 * Serves the samples of a chirped tone by number, computing them in order as they are first
 * needed, because the generator only steps forward. Once the offset has settled, later samples are
 * read from one stored period.
 */
#include "synth/tone/chirped_tone_table.h"

#include <numeric>

namespace tolvek {

ChirpedToneTable::ChirpedToneTable(const GeneratorSettings& settings, std::int32_t chirp_hz)
    : pitch_(settings.Pitch),
      sample_rate_(settings.SampleRate),
      amplitude_(settings.Amplitude),
      chirp_hz_(chirp_hz),
      tone_(settings, chirp_hz),
      period_(settings.SampleRate /
              std::gcd(std::int64_t{settings.Pitch}, std::int64_t{settings.SampleRate})) {}

bool ChirpedToneTable::Holds(const GeneratorSettings& settings,
                             std::int32_t chirp_hz) const noexcept {
    return settings.Pitch == pitch_ && settings.SampleRate == sample_rate_ &&
           settings.Amplitude == amplitude_ && chirp_hz == chirp_hz_;
}

// With settled_from_ 100 and a period of 4, sample 103 stays 103 and sample 104 becomes 100.
std::int64_t ChirpedToneTable::Folded(std::int64_t k) const noexcept {
    if (settled_from_ == 0 || k < settled_from_ + period_) {
        return k;
    }
    return settled_from_ + (k - settled_from_) % period_;
}

double ChirpedToneTable::Value(std::int64_t k) {
    std::int64_t place = Folded(k);
    while (static_cast<std::int64_t>(values_.size()) < place) {
        values_.push_back(tone_.Next());
        if (settled_from_ == 0 && tone_.Settled()) {
            settled_from_ = static_cast<std::int64_t>(values_.size());
            // Folding again here ends the loop after at most one more period, however large k is.
            place = Folded(k);
        }
    }
    return values_[static_cast<std::size_t>(place - 1)];
}

}  // namespace tolvek
