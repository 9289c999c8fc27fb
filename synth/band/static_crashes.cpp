#include "synth/band/static_crashes.h"

#include <algorithm>
#include <cmath>

#include "synth/random/reproducible_math.h"

namespace tolvek {

namespace {

constexpr long double kRiseSeconds = 0.002L;
constexpr double kShortestDecay = 0.010;
constexpr double kDecaySpread = 0.030;
constexpr long double kLowPassHz = 2500;
// Below this the crash is over: 80 dB under its peak.
constexpr double kFaded = 1e-4;
// The crashes' noise is drawn this many values at a time, and only while a crash sounds.
constexpr std::size_t kNoiseDraws = 256;

// A value in (0, 1] from the top 53 bits of a draw; its logarithm is finite.
double PositiveOf(std::uint64_t draw) {
    return static_cast<double>((draw >> 11) + 1) * 0x1p-53;
}

}  // namespace

StaticCrashes::StaticCrashes(long double per_minute, long double peak_rms, std::int32_t sample_rate,
                             std::uint64_t seed)
    : bits_(seed),
      noise_(seed ^ 0x5eedc7a5edULL),
      samples_per_crash_(static_cast<double>(60.0L * sample_rate / per_minute)),
      sample_rate_(sample_rate),
      peak_rms_(static_cast<double>(peak_rms)),
      peak_(static_cast<double>(kPeakPerRms * peak_rms)),
      white_(kNoiseDraws),
      drawn_(kNoiseDraws) {
    // A one-pole low-pass y += a (x - y) passes a / (2 - a) of white noise's power.
    const long double a =
        1.0L - std::exp(-2.0L * 3.14159265358979323846264338327950288L * kLowPassHz / sample_rate);
    smoothing_ = static_cast<double>(a);
    white_scale_ = static_cast<double>(std::sqrt((2.0L - a) / a));
    to_next_ = Wait();
}

std::int64_t StaticCrashes::Wait() {
    const double wait = -ReproducibleLog(PositiveOf(bits_())) * samples_per_crash_;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(wait));
}

void StaticCrashes::Start() {
    const auto rise = static_cast<std::int32_t>(std::max(1.0L, kRiseSeconds * sample_rate_));
    rise_left_ = rise;
    rise_step_ = (1.0 - envelope_) / rise;
    const double decay_seconds = kShortestDecay + kDecaySpread * PositiveOf(bits_());
    decay_ = ReproducibleExp(-1.0 / (decay_seconds * sample_rate_));
    to_next_ = Wait();
}

void StaticCrashes::AddTo(std::span<double> values) {
    const std::size_t count = values.size();
    std::size_t i = 0;
    while (i < count) {
        if (envelope_ == 0 && rise_left_ == 0) {
            // Quiet up to the sample where the next crash starts.
            const auto quiet = static_cast<std::size_t>(
                std::min<std::int64_t>(to_next_ - 1, static_cast<std::int64_t>(count - i)));
            to_next_ -= static_cast<std::int64_t>(quiet);
            i += quiet;
            if (i == count) {
                return;
            }
        }
        if (--to_next_ == 0) {
            Start();
        }
        if (drawn_ == white_.size()) {
            noise_.Fill(white_, white_scale_);
            drawn_ = 0;
        }
        low_passed_ += smoothing_ * (white_[drawn_++] - low_passed_);
        if (rise_left_ > 0) {
            envelope_ += rise_step_;
            --rise_left_;
        } else {
            envelope_ *= decay_;
            if (envelope_ < kFaded) {
                envelope_ = 0;
            }
        }
        values[i] += std::clamp(peak_rms_ * envelope_ * low_passed_, -peak_, peak_);
        ++i;
    }
}

}  // namespace tolvek
