// The cuts of a long stream into segments: only at a frame boundary inside a long enough
// silence of a long enough segment, and each cut segment exactly its frames' worth of samples
// short of the dropped ones, so that the joined segments are the stream again.

#include "cli/encode/mp3/segment_cutter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tolvek {
namespace {

constexpr cli::SegmentShape kShape{
    .frame_size = 100, .dropped = 250, .before = 400, .length = 1000};

// What the cutter sent, segment by segment.
class Segments final : public cli::SegmentReceiver {
public:
    std::vector<std::vector<std::int16_t>> samples{{}};
    std::vector<std::int64_t> frames;

    void Samples(std::span<const std::int16_t> s) override {
        samples.back().insert(samples.back().end(), s.begin(), s.end());
    }
    void Silence(std::int64_t count) override {
        ASSERT_GE(count, 0);
        samples.back().resize(samples.back().size() + static_cast<std::size_t>(count), 0);
    }
    void Cut(std::int64_t f) override {
        frames.push_back(f);
        samples.emplace_back();
    }
};

// A stream of runs: a positive length is that many samples of sound, a negative one silence.
std::vector<std::int16_t> StreamOf(const std::vector<int>& runs) {
    std::vector<std::int16_t> stream;
    for (const int run : runs) {
        stream.resize(stream.size() + static_cast<std::size_t>(run < 0 ? -run : run),
                      run < 0 ? 0 : 7);
    }
    return stream;
}

struct CutCase {
    const char* name;
    std::vector<int> runs;
    std::vector<std::int64_t> cuts;  // where each new segment begins
};

TEST(SegmentCutter, CutsOnlyInLongSilencesOfLongSegmentsAndJoinsBackToTheStream) {
    const CutCase cases[] = {
        {"a short silence", {1200, -399, 500}, {}},
        {"a short segment", {300, -600, 500}, {}},
        // The first boundary with 400 silent samples before it and 1000 in the segment.
        {"a cut", {1000, -500, 300}, {1400}},
        {"a cut at the silence's end", {1050, -450, 300}, {1500}},
        {"no room for the boundary", {1050, -449, 300}, {}},
        {"two cuts", {1000, -500, 900, -600, 10}, {1400, 2800}},
        {"the stream's last silence", {1000, -5000}, {}},
        {"only silence", {-5000}, {}},
    };
    for (const CutCase& c : cases) {
        const std::vector<std::int16_t> stream = StreamOf(c.runs);
        // In odd pieces, so that a silence spans several feeds.
        cli::SegmentCutter cutter(kShape);
        Segments segments;
        for (std::size_t at = 0; at < stream.size(); at += 37) {
            cutter.Feed(
                std::span(stream).subspan(at, std::min<std::size_t>(37, stream.size() - at)),
                segments);
        }
        cutter.End(segments);
        EXPECT_EQ(cutter.samples(), static_cast<std::int64_t>(stream.size())) << c.name;
        ASSERT_EQ(segments.frames.size(), c.cuts.size()) << c.name;
        std::vector<std::int16_t> joined;
        std::int64_t start = 0;
        for (std::size_t k = 0; k < segments.samples.size(); ++k) {
            const std::vector<std::int16_t>& segment = segments.samples[k];
            joined.insert(joined.end(), segment.begin(), segment.end());
            if (k < c.cuts.size()) {
                EXPECT_EQ(segments.frames[k] * kShape.frame_size, c.cuts[k] - start) << c.name;
                EXPECT_EQ(static_cast<std::int64_t>(segment.size()),
                          c.cuts[k] - start - kShape.dropped)
                    << c.name;
                joined.resize(joined.size() + static_cast<std::size_t>(kShape.dropped), 0);
                start = c.cuts[k];
            }
        }
        EXPECT_TRUE(joined == stream) << c.name;
    }
}

TEST(SegmentCutter, TakesSilenceByCountAsItTakesSilentSamples) {
    cli::SegmentCutter cutter(kShape);
    Segments segments;
    const std::vector<std::int16_t> sound(1000, 7);
    cutter.Feed(sound, segments);
    cutter.FeedSilence(300);
    cutter.FeedSilence(200);
    cutter.Feed(sound, segments);
    cutter.End(segments);
    ASSERT_EQ(segments.frames, std::vector<std::int64_t>{14});
    EXPECT_EQ(segments.samples[0].size(), 1150U);
    EXPECT_EQ(segments.samples[1].size(), 1100U);
    EXPECT_EQ(cutter.samples(), 2500);
}

}  // namespace
}  // namespace tolvek
