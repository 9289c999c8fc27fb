#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "wave/sample_sink.h"

namespace tolvek {

// Everything that decides the samples of one tone burst. No pump runs inside a burst, so
// two bursts with equal keys are equal sample for sample.
struct BurstKey {
    std::int32_t length = 0;
    std::int32_t pitch = 0;
    std::int32_t sample_rate = 0;
    std::int32_t amplitude = 0;
    // Samples of rise and of fall at the edges; 0 for hard edges.
    std::int32_t ramp = 0;
    // Hz by which the pitch starts off; 0 for a steady one.
    std::int32_t chirp = 0;

    friend bool operator==(const BurstKey&, const BurstKey&) = default;

    // Whether the settings behind the bursts are the same; length and ramp are the burst's
    // own shape.
    bool SameSettings(const BurstKey& other) const noexcept {
        return pitch == other.pitch && sample_rate == other.sample_rate &&
               amplitude == other.amplitude && chirp == other.chirp;
    }
};

// The bursts a keyer has made for the current settings, kept so that the dits and dahs of
// a long text are computed once and then copied. Bounded in bytes: the oldest go first, a
// burst larger than the bound (or of no samples) is made straight into the sink every time,
// and a change of the settings empties the cache.
class BurstCache {
public:
    // Writes a burst into the sink it is given.
    using MakeBurst = std::function<void(SampleSink&)>;

    static constexpr std::size_t kDefaultCapacityBytes = 512 * 1024;

    explicit BurstCache(std::size_t capacity_bytes = kDefaultCapacityBytes)
        : capacity_bytes_(capacity_bytes) {}

    // Writes the burst of key into sink: the kept samples, or those that make writes, kept
    // for the next time when they fit. If make fails, nothing of the burst is kept.
    void Write(const BurstKey& key, SampleSink& sink, const MakeBurst& make);

    std::size_t size() const noexcept { return entries_.size(); }

private:
    struct Entry {
        BurstKey key;
        std::vector<std::int16_t> samples;
    };

    // Drops the bursts of other settings, then the oldest until bytes more fit.
    void MakeRoom(const BurstKey& key, std::size_t bytes);

    std::size_t capacity_bytes_;
    std::size_t used_bytes_ = 0;
    // Oldest first; a handful at most, so a linear search is the fastest.
    std::vector<Entry> entries_;
};

}  // namespace tolvek
