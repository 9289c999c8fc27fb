#pragma once

#include <cstdint>
#include <optional>

namespace tolvek {

// Practice under band conditions: white noise at a signal-to-noise ratio, and a receiver's
// filter around a center. The default adds nothing, and the samples pass as they are keyed.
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

    bool active() const noexcept { return snr_db.has_value() || bandwidth_hz > 0; }
};

}  // namespace tolvek
