// The band stage's filter against the receiver's filter it runs, and its coming to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "synth/band/band_filter.h"
#include "synth/band/gaussian_noise.h"
#include "synth/band/stream_filter.h"

namespace tolvek {
namespace {

using Pair = StreamFilter::Pair;

struct Band {
    std::int32_t rate;
    long double center;
    long double width;
};

constexpr Band kBands[] = {
    {8000, 800, 500}, {8000, 800, 50}, {48000, 600, 50}, {11025, 2000, 3000}, {10001, 2500, 4999},
};

// A keyed tone: bursts of a 16-bit sine between silences, in the first lane.
std::vector<Pair> Keyed(std::int32_t rate, std::int64_t tone, std::int64_t gap, int bursts) {
    std::vector<Pair> samples;
    for (int b = 0; b < bursts; ++b) {
        for (std::int64_t i = 0; i < tone; ++i) {
            const double phase = 2 * std::acos(-1.0) * 800 * static_cast<double>(i) / rate;
            samples.push_back({std::nearbyint(26214 * std::sin(phase)), 0});
        }
        samples.resize(samples.size() + static_cast<std::size_t>(gap), Pair{});
    }
    return samples;
}

TEST(StreamFilterTest, ItGivesTheReceiversFilterToWithinItsRounding) {
    for (const Band& band : kBands) {
        BandFilter reference(band.rate, band.center, band.width);
        StreamFilter filter(reference);
        GaussianNoise noise(3);
        std::vector<Pair> samples = Keyed(band.rate, 3000, 3000, 4);
        std::vector<double> white(samples.size());
        noise.Fill(white, 10000);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i][1] = white[i];
        }
        const std::vector<Pair> input = samples;
        filter.Run(samples);
        BandFilter noise_reference = reference;
        double worst = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const long double tone = reference.Step(input[i][0]);
            const long double band_noise = noise_reference.Step(input[i][1]);
            worst = std::max({worst, static_cast<double>(std::fabs(samples[i][0] - tone)),
                              static_cast<double>(std::fabs(samples[i][1] - band_noise))});
        }
        // Within a millionth of a sample's unit on values up to about 50000.
        EXPECT_LT(worst, 1e-6) << band.rate << " Hz, " << band.width << " wide";
    }
}

// Each lane is its own signal: the tone's lane gives the same bits beside noise as beside
// silence, and the noise's the same beside a tone as alone.
TEST(StreamFilterTest, TheLanesDoNotTouchEachOther) {
    const BandFilter design(8000, 800, 500);
    std::vector<Pair> both = Keyed(8000, 2000, 2000, 3);
    std::vector<double> white(both.size());
    GaussianNoise(5).Fill(white, 5000);
    std::vector<Pair> tone_alone = both;
    std::vector<Pair> noise_alone(both.size());
    for (std::size_t i = 0; i < both.size(); ++i) {
        both[i][1] = white[i];
        noise_alone[i][1] = white[i];
    }
    for (std::vector<Pair>* samples : {&both, &tone_alone, &noise_alone}) {
        StreamFilter filter(design);
        filter.Run(*samples);
    }
    for (std::size_t i = 0; i < both.size(); ++i) {
        ASSERT_EQ(both[i][0], tone_alone[i][0]) << i;
        ASSERT_EQ(both[i][1], noise_alone[i][1]) << i;
    }
}

// After a tone the state dies away, never through the subnormal numbers, and comes exactly
// to rest; the values it leaves out are below 2^-60, nothing a 16-bit sample could show.
// The rest comes at the same samples however the blocks are cut, and resting over silence
// gives what filtering it gives.
TEST(StreamFilterTest, AfterAToneItComesExactlyToRestWhereverTheBlocksEnd) {
    for (const Band& band : kBands) {
        const BandFilter design(band.rate, band.center, band.width);
        constexpr std::size_t kTone = 1000;
        constexpr std::size_t kGap = 200000;
        std::vector<Pair> whole = Keyed(band.rate, kTone, kGap, 2);
        StreamFilter filter(design);
        filter.Run(whole);
        EXPECT_TRUE(filter.AtRest()) << band.width;
        std::size_t last_sound = 0;
        for (std::size_t i = 0; i < kTone + kGap; ++i) {
            const double y = whole[i][0];
            ASSERT_TRUE(y == 0 || std::fabs(y) >= 0x1p-1022) << i;
            if (y != 0) {
                last_sound = i;
            }
        }
        EXPECT_LT(last_sound, kTone + kGap - 1) << "at rest within the gap, " << band.width;
        EXPECT_LT(std::fabs(whole[last_sound][0]), 0x1p-59) << band.width;

        // The same samples in blocks of odd lengths, with the silence once the filter is at
        // rest taken by Rest.
        std::vector<Pair> pieced = Keyed(band.rate, kTone, kGap, 2);
        StreamFilter cut(design);
        std::size_t done = 0;
        for (std::size_t piece = 1; done < pieced.size(); piece = piece * 7 % 1009 + 1) {
            const std::size_t n = std::min(piece, pieced.size() - done);
            const bool silent = std::all_of(pieced.begin() + static_cast<std::ptrdiff_t>(done),
                                            pieced.begin() + static_cast<std::ptrdiff_t>(done + n),
                                            [](const Pair& p) { return p[0] == 0; });
            if (silent && cut.AtRest()) {
                cut.Rest(static_cast<std::int64_t>(n));
            } else {
                cut.Run(std::span(pieced).subspan(done, n));
            }
            done += n;
        }
        EXPECT_EQ(pieced, whole) << band.width;
    }
}

}  // namespace
}  // namespace tolvek
