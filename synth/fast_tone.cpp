#include "synth/fast_tone.h"

#include <cmath>
#include <limits>

#include "synth/errors.h"
#include "synth/tone.h"

namespace tolvek {

void FastTone::TakeStep(std::int32_t pitch, std::int32_t rate) {
    if (rate == 0) {
        throw DivisionByZeroError();
    }
    const long double a = static_cast<long double>(pitch) * kTwoPi;
    step_ = a / static_cast<long double>(rate);
    constexpr long double kLargestK = std::numeric_limits<std::int32_t>::max();
    const long double largest_k =
        step_ == 0.0L ? kLargestK : std::fmin(kLargestFastArgument / std::fabs(step_), kLargestK);
    largest_fast_k_ = static_cast<std::int32_t>(largest_k);
    pitch_ = pitch;
    rate_ = rate;
}

std::int32_t FastTone::ExactSample(std::int32_t k) {
    ++fallback_count_;
    return SampleWord(ToneValue(settings_, k));
}

}  // namespace tolvek
