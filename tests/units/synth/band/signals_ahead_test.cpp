// Signals made ahead on a thread: the reader gets the signals' own values, in order, however
// its blocks fall, while the signals are asked for whole chunks only; a signal's failure on
// the thread reaches the reader after the values made before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "synth/band/band_signals.h"
#include "synth/band/signals_ahead.h"

namespace tolvek {
namespace {

// Reads count values of ahead in blocks as the band stage does: as much as each Peek gives.
std::vector<double> Read(SignalsAhead& ahead, std::size_t count) {
    std::vector<double> read;
    while (read.size() < count) {
        const std::span<const double> values = ahead.Peek(count - read.size());
        read.insert(read.end(), values.begin(), values.end());
        ahead.Drop(values.size());
    }
    return read;
}

// Adds scale times the sample's place to each value, noting the sizes it is asked for; after
// fail_after values it raises instead.
class CountingSignal final : public BandSignals {
public:
    CountingSignal(double scale, std::int64_t fail_after = -1)
        : scale_(scale), fail_after_(fail_after) {}

    void AddTo(std::span<double> values) override {
        if (fail_after_ >= 0 && place_ + static_cast<std::int64_t>(values.size()) > fail_after_) {
            throw std::runtime_error("the signal failed");
        }
        sizes_.push_back(values.size());
        for (double& value : values) {
            value += scale_ * static_cast<double>(place_++);
        }
    }
    double Peak() const override { return scale_; }

    const std::vector<std::size_t>& Sizes() const { return sizes_; }

private:
    double scale_;
    std::int64_t fail_after_;
    std::int64_t place_ = 0;
    std::vector<std::size_t> sizes_;
};

// The shortest ring, the band's own, and the longest one the band stage makes.
TEST(SignalsAheadTest, TheReaderGetsTheSignalsSumInOrderWhateverItsBlocks) {
    for (const std::int64_t chunks :
         {std::int64_t{2}, SignalsAhead::kChunks, SignalsAhead::ChunksFor(48000)}) {
        CountingSignal ones(1);
        CountingSignal halves(0.5);
        std::vector<double> read;
        {
            SignalsAhead ahead({&ones, &halves}, chunks);
            // Several times round the ring, in blocks of odd sizes from 1 to several chunks,
            // each peeked at a smaller size first, as a reader that takes less than it looked at.
            const std::size_t count =
                4 * SignalsAhead::kChunkSamples * static_cast<std::size_t>(chunks);
            for (std::size_t piece = 1; read.size() < count; piece = piece * 7 % 10007 + 1) {
                const std::size_t want = std::min(piece, count - read.size());
                const std::span<const double> first =
                    ahead.Peek(std::max<std::size_t>(1, want / 2));
                ASSERT_FALSE(first.empty());
                const double first_value = first.front();
                const std::vector<double> block = Read(ahead, want);
                ASSERT_EQ(block.front(), first_value);
                read.insert(read.end(), block.begin(), block.end());
            }
        }  // the thread stopped and joined while its ring is full
        for (std::size_t i = 0; i < read.size(); ++i) {
            ASSERT_EQ(read[i], 1.5 * static_cast<double>(i)) << i << " of a ring of " << chunks;
        }
        for (const CountingSignal* signal : {&ones, &halves}) {
            ASSERT_FALSE(signal->Sizes().empty());
            for (const std::size_t size : signal->Sizes()) {
                ASSERT_EQ(size, SignalsAhead::kChunkSamples);
            }
        }
    }
}

TEST(SignalsAheadTest, AFailureOnTheThreadComesAfterTheValuesMadeBeforeIt) {
    constexpr std::int64_t kGood = 3 * static_cast<std::int64_t>(SignalsAhead::kChunkSamples);
    CountingSignal failing(1, kGood + 10);
    SignalsAhead ahead({&failing});
    const std::vector<double> good = Read(ahead, static_cast<std::size_t>(kGood));
    EXPECT_EQ(good.back(), static_cast<double>(kGood - 1));
    EXPECT_THROW(ahead.Peek(100), std::runtime_error);
    // And again, for a reader that goes on.
    EXPECT_THROW(ahead.Peek(100), std::runtime_error);
}

}  // namespace
}  // namespace tolvek
