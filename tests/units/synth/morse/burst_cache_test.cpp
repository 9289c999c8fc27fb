// The cache on its own: what it keeps, what it makes every time, what it drops.

#include "synth/morse/burst_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "memory_sink.h"

namespace tolvek {
namespace {

using test::MemorySink;

// Fields not named here, such as ramp, keep their defaults, so keys from this helper differ only
// in length and pitch.
BurstKey KeyOf(std::int32_t length, std::int32_t pitch = 800) {
    return {.length = length, .pitch = pitch, .sample_rate = 8000, .amplitude = 26214};
}

// Makes samples first, first + 1, ... for a burst of key.length, and counts its calls.
struct CountingMaker {
    int calls = 0;
    // Kept only to compare its address: a sink that lives just for the call may be gone by the
    // time a test looks.
    SampleSink* last_sink = nullptr;

    // The callable copies key and first, so a temporary key will do, but it holds this by pointer,
    // so the maker must outlive it.
    BurstCache::MakeBurst For(const BurstKey& key, std::int16_t first) {
        return [this, key, first](SampleSink& sink) {
            ++calls;
            last_sink = &sink;
            std::vector<std::int16_t> samples(static_cast<std::size_t>(key.length));
            std::iota(samples.begin(), samples.end(), first);
            sink.WriteSamples(samples);
        };
    }
};

// What CountingMaker writes for the same length and first, built without the cache: Counting(480,
// 7) runs from 7 to 486.
std::vector<std::int16_t> Counting(std::int32_t length, std::int16_t first) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(length));
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

TEST(BurstCacheTest, AKeptBurstIsCopiedWithoutBeingMadeAgain) {
    BurstCache cache;
    CountingMaker maker;
    MemorySink sink;
    for (int i = 0; i < 3; ++i) {
        cache.Write(KeyOf(480), sink, maker.For(KeyOf(480), 7));
    }
    EXPECT_EQ(maker.calls, 1);
    std::vector<std::int16_t> expected;
    for (int i = 0; i < 3; ++i) {
        const auto burst = Counting(480, 7);
        expected.insert(expected.end(), burst.begin(), burst.end());
    }
    EXPECT_EQ(sink.received, expected);
}

// Length and ramp tell bursts apart without pushing each other out: the second round of three keys
// finds its bursts still kept, so six writes make three.
TEST(BurstCacheTest, EqualKeysShareABurstAndEveryDifferenceMakesANewOne) {
    BurstCache cache;
    CountingMaker maker;
    MemorySink sink;
    const BurstKey base = KeyOf(480);
    BurstKey ramped = base;
    ramped.ramp = 40;
    BurstKey longer = base;
    longer.length = 1440;
    for (const BurstKey& key : {base, ramped, longer, base, ramped, longer}) {
        cache.Write(key, sink, maker.For(key, 1));
    }
    EXPECT_EQ(maker.calls, 3);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(BurstCacheTest, ChangedSettingsEmptyTheCache) {
    BurstCache cache;
    CountingMaker maker;
    MemorySink sink;
    BurstKey other_rate = KeyOf(480);
    other_rate.sample_rate = 11025;
    BurstKey other_amplitude = KeyOf(480);
    other_amplitude.amplitude = 100;
    cache.Write(KeyOf(480), sink, maker.For(KeyOf(480), 1));
    cache.Write(KeyOf(1440), sink, maker.For(KeyOf(1440), 1));
    // Each key differs from the one before it in pitch, rate or amplitude, so each write drops
    // what was kept and leaves its own burst alone. The calls add up to 2 + 3 + 1 = 6.
    for (const BurstKey& key : {KeyOf(480, 801), other_rate, other_amplitude}) {
        cache.Write(key, sink, maker.For(key, 1));
        EXPECT_EQ(cache.size(), 1u);
    }
    // The first settings again: made anew.
    cache.Write(KeyOf(480), sink, maker.For(KeyOf(480), 1));
    EXPECT_EQ(maker.calls, 6);
}

TEST(BurstCacheTest, TheOldestGoWhenTheBoundIsReached) {
    // Room for two bursts of 100 samples, not for three.
    BurstCache cache(500);
    CountingMaker maker;
    MemorySink sink;
    // At two bytes a sample the first two take 200 + 202 bytes; the third's 204 would make 606,
    // over 500, so the burst of 100 samples goes.
    for (const std::int32_t length : {100, 101, 102}) {
        cache.Write(KeyOf(length), sink, maker.For(KeyOf(length), 1));
    }
    EXPECT_EQ(cache.size(), 2u);
    // The two kept bursts are asked for before the dropped one, since making that one again needs
    // room and would push out another.
    cache.Write(KeyOf(102), sink, maker.For(KeyOf(102), 1));
    cache.Write(KeyOf(101), sink, maker.For(KeyOf(101), 1));
    EXPECT_EQ(maker.calls, 3);
    cache.Write(KeyOf(100), sink, maker.For(KeyOf(100), 1));
    EXPECT_EQ(maker.calls, 4);
}

TEST(BurstCacheTest, BurstsBeyondTheBoundOrEmptyGoStraightToTheSinkEveryTime) {
    BurstCache cache(1000);
    CountingMaker maker;
    MemorySink sink;
    // 501 samples are 1002 bytes, just over the bound. Each length comes twice, so that a burst
    // kept by mistake would show as a missing call.
    for (const std::int32_t length : {501, 501, 0, 0}) {
        cache.Write(KeyOf(length), sink, maker.For(KeyOf(length), 3));
        // The maker gets the caller's own sink, with no buffer between.
        EXPECT_EQ(maker.last_sink, &sink);
    }
    EXPECT_EQ(maker.calls, 4);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(sink.received.size(), 2u * 501);
}

TEST(BurstCacheTest, ABurstWhoseMakingFailsIsNotKept) {
    BurstCache cache;
    MemorySink sink;
    // Fails only after writing 100 samples, so a part passed on early would be seen in the sink.
    const auto failing = [](SampleSink& out) {
        const std::vector<std::int16_t> part(100, 5);
        out.WriteSamples(part);
        throw std::runtime_error("the burst failed");
    };
    EXPECT_THROW(cache.Write(KeyOf(480), sink, failing), std::runtime_error);
    EXPECT_EQ(cache.size(), 0u);
    // A burst that fits the bound reaches the sink only once it is whole.
    EXPECT_TRUE(sink.received.empty());
    CountingMaker maker;
    cache.Write(KeyOf(480), sink, maker.For(KeyOf(480), 1));
    EXPECT_EQ(maker.calls, 1);
    EXPECT_EQ(sink.received, Counting(480, 1));
}

}  // namespace
}  // namespace tolvek
