/*
 * Replays tone bursts from memory: a known key is copied to the sink, a new one is collected,
 * stored and then written. Entries all share one group of settings, because room is made before
 * each insertion.
 */
#include "synth/morse/burst_cache.h"

#include <algorithm>

namespace tolvek {

namespace {

// Collects a burst in memory instead of writing it.
class CollectingSink final : public SampleSink {
public:
    explicit CollectingSink(std::vector<std::int16_t>& samples) : samples_(samples) {}

    void WriteSamples(std::span<const std::int16_t> samples) override {
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    }
    void WriteSilence(std::int64_t count) override {
        // The added samples are zeros; a negative count, cast unclamped, would become a huge size.
        samples_.resize(samples_.size() +
                        static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    }

private:
    std::vector<std::int16_t>& samples_;
};

}  // namespace

void BurstCache::Write(const BurstKey& key, SampleSink& sink, const MakeBurst& make) {
    for (const Entry& entry : entries_) {
        if (entry.key == key) {
            sink.WriteSamples(entry.samples);
            return;
        }
    }
    const std::size_t bytes =
        static_cast<std::size_t>(std::max(key.length, 0)) * sizeof(std::int16_t);
    // This path leaves the stored bursts alone, even when the settings differ.
    if (bytes == 0 || bytes > capacity_bytes_) {
        make(sink);
        return;
    }
    std::vector<std::int16_t> samples;
    samples.reserve(bytes / sizeof(std::int16_t));
    CollectingSink collector(samples);
    make(collector);
    // Runs after make, so a failing make leaves the cache as it was.
    MakeRoom(key, samples.size() * sizeof(std::int16_t));
    used_bytes_ += samples.size() * sizeof(std::int16_t);
    entries_.push_back({key, std::move(samples)});
    sink.WriteSamples(entries_.back().samples);
}

void BurstCache::MakeRoom(const BurstKey& key, std::size_t bytes) {
    // Looking at one entry is enough, since the stored ones agree in their settings.
    if (!entries_.empty() && !entries_.back().key.SameSettings(key)) {
        entries_.clear();
        used_bytes_ = 0;
    }
    while (!entries_.empty() && used_bytes_ + bytes > capacity_bytes_) {
        used_bytes_ -= entries_.front().samples.size() * sizeof(std::int16_t);
        entries_.erase(entries_.begin());
    }
}

}  // namespace tolvek
