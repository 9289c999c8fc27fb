// The cuts of a stream without silences: at the first frame boundary a segment's length after
// its start, however the samples come; each new segment begins with the run-in before its cut
// and the run-out after it, and the segment before is told its frames before the run-out comes.

#include "cli/encode/mp3/primed_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace tolvek {
namespace {

constexpr cli::PrimedShape kShape{
    .frame_size = 100, .run_in_frames = 2, .run_out = 150, .length = 950};

struct Segment {
    std::vector<std::int16_t> samples;
    std::int64_t skipped = 0;
    std::int64_t limit = -1;      // none told
    std::size_t limit_after = 0;  // the samples it had when told
};

class Segments final : public cli::PrimedReceiver {
public:
    std::vector<Segment> made{Segment{}};

    void Samples(std::span<const std::int16_t> s) override {
        made.back().samples.insert(made.back().samples.end(), s.begin(), s.end());
    }
    void Limit(std::int64_t frames) override {
        made.back().limit = frames;
        made.back().limit_after = made.back().samples.size();
    }
    void Cut(std::span<const std::int16_t> run, std::int64_t skipped) override {
        made.push_back(Segment{{run.begin(), run.end()}, skipped});
    }
};

std::vector<std::int16_t> Ramp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    std::iota(samples.begin(), samples.end(), std::int16_t{1});
    return samples;
}

struct PrimedCase {
    const char* name;
    std::size_t samples;
    std::size_t block;              // how many samples each Feed gives
    std::vector<std::size_t> cuts;  // where each new segment's kept samples begin
};

TEST(PrimedCutter, CutsAtFixedBoundariesWithRunInAndRunOut) {
    const PrimedCase cases[] = {
        {"shorter than a segment", 900, 900, {}},
        {"up to the cut exactly", 1000, 7, {}},
        {"one sample past the cut", 1001, 1001, {1000}},
        {"inside the run-out", 1100, 33, {1000}},
        {"two cuts", 2400, 64, {1000, 2000}},
        {"two cuts in one feed", 2400, 2400, {1000, 2000}},
    };
    for (const PrimedCase& c : cases) {
        const std::vector<std::int16_t> stream = Ramp(c.samples);
        cli::PrimedCutter cutter(kShape);
        Segments segments;
        for (std::size_t at = 0; at < stream.size(); at += c.block) {
            cutter.Feed(std::span(stream).subspan(at, std::min(c.block, stream.size() - at)),
                        segments);
        }
        cutter.End(segments);
        EXPECT_EQ(cutter.samples(), static_cast<std::int64_t>(c.samples)) << c.name;
        ASSERT_EQ(segments.made.size(), c.cuts.size() + 1) << c.name;
        std::size_t start = 0;
        for (std::size_t k = 0; k < segments.made.size(); ++k) {
            const Segment& segment = segments.made[k];
            const bool last = k == c.cuts.size();
            const std::size_t run_in = k == 0 ? 0 : 200;
            const std::size_t begin = start - run_in;
            const std::size_t end = last ? c.samples : std::min(c.cuts[k] + 150, c.samples);
            EXPECT_EQ(segment.skipped, k == 0 ? 0 : 2) << c.name << " " << k;
            EXPECT_EQ(segment.samples,
                      std::vector<std::int16_t>(stream.begin() + static_cast<std::ptrdiff_t>(begin),
                                                stream.begin() + static_cast<std::ptrdiff_t>(end)))
                << c.name << " " << k;
            if (last) {
                EXPECT_EQ(segment.limit, -1) << c.name;
            } else {
                // Its frames from its start to the cut, told when it holds the samples up to it.
                EXPECT_EQ(segment.limit, static_cast<std::int64_t>((c.cuts[k] - start) / 100))
                    << c.name << " " << k;
                EXPECT_EQ(segment.limit_after, c.cuts[k] - begin) << c.name << " " << k;
                start = c.cuts[k];
            }
        }
    }
}

}  // namespace
}  // namespace tolvek
