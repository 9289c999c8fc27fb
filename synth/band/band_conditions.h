#pragma once

#include <cstdint>
#include <optional>

namespace tolvek {

// Practice under band conditions: white noise at a signal-to-noise ratio, a receiver's filter
// around a center, the signal's fading, static crashes and other stations keying beside it.
// The default adds nothing, and the samples pass as they are keyed.
struct BandConditions {
    // The tone's power while keyed against the power of the noise that passes the filter
    // (all of it without one), in dB; nothing: no noise.
    std::optional<long double> snr_db;
    // The filter's width between its -3 dB points; 0: no filter.
    std::int32_t bandwidth_hz = 0;
    // The filter's center; 0: the tone's pitch.
    std::int32_t center_hz = 0;
    // The noise's seed: the same seed, the same noise.
    std::uint64_t seed = 0;
    // How far the signal's level fades below full, in dB; 0: a steady signal.
    long double fading_db = 0;
    // The fading's cycle on average, in seconds.
    long double fading_period_s = 8;
    // Static crashes a minute on average; 0: none.
    long double crashes_per_minute = 0;
    // The crashes' RMS at their peak against the tone's RMS while keyed, in dB.
    long double crash_level_db = 6;
    // Other stations keying their own traffic beside the signal.
    std::int32_t other_stations = 0;
    // The letters per minute the signal is keyed at, around which the other stations key.
    std::int32_t signal_tempo = 0;

    bool active() const noexcept {
        return snr_db.has_value() || bandwidth_hz > 0 || fading_db > 0 || crashes_per_minute > 0 ||
               other_stations > 0;
    }
};

}  // namespace tolvek
