#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "synth/band/band_signals.h"
#include "synth/random/gaussian_noise.h"
#include "synth/random/xoshiro256.h"

namespace tolvek {

// Static crashes of a distant thunderstorm: bursts of noise at random times, as many a minute
// as asked on average (a Poisson process: the waits between starts are exponential). Each
// rises to its peak in 2 ms and decays exponentially with a time constant of 10 to 40 ms,
// the noise low-passed at about 2.5 kHz, as a receiver's front end hears the crackle. At the
// peak the noise's RMS is peak_rms; it is held within kPeakPerRms times that, so Peak()
// bounds every value. A crash that starts while another decays rises from where that one is.
// The noise is drawn only while a crash sounds, so the values do not depend on the blocks
// they are asked for in.
class StaticCrashes final : public BandSignals {
public:
    static constexpr double kPeakPerRms = 3;

    StaticCrashes(long double per_minute, long double peak_rms, std::int32_t sample_rate,
                  std::uint64_t seed);

    // Adds the crashes' next values to values.
    void AddTo(std::span<double> values) override;

    double Peak() const override { return peak_; }

private:
    // Samples until the next crash starts, from an exponential wait.
    std::int64_t Wait();
    // Begins a crash at the current sample.
    void Start();

    Xoshiro256 bits_;
    GaussianNoise noise_;
    double samples_per_crash_;
    double sample_rate_;
    double white_scale_;  // the white noise's scale for the low-pass's output of RMS 1
    double smoothing_;    // the low-pass's coefficient
    double peak_rms_;
    double peak_;
    std::int64_t to_next_;
    std::int32_t rise_left_ = 0;
    double rise_step_ = 0;
    double decay_ = 0;
    double envelope_ = 0;
    double low_passed_ = 0;
    // Noise drawn ahead, and how much of it is used.
    std::vector<double> white_;
    std::size_t drawn_;
};

}  // namespace tolvek
