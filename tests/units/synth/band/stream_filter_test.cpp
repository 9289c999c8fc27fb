// The band stage's filter against the receiver's filter it runs, and its coming to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "synth/band/band_filter.h"
#include "synth/band/stream_filter.h"
#include "synth/random/gaussian_noise.h"

namespace tolvek {
namespace {

struct Band {
    std::int32_t rate;
    long double center;
    long double width;
};

constexpr Band kBands[] = {
    {8000, 800, 500}, {8000, 800, 50}, {48000, 600, 50}, {11025, 2000, 3000}, {10001, 2500, 4999},
};

// A keyed tone: bursts of a 16-bit sine between silences.
std::vector<double> Keyed(std::int32_t rate, std::int64_t tone, std::int64_t gap, int bursts) {
    std::vector<double> samples;
    for (int b = 0; b < bursts; ++b) {
        for (std::int64_t i = 0; i < tone; ++i) {
            const double phase = 2 * std::acos(-1.0) * 800 * static_cast<double>(i) / rate;
            samples.push_back(std::nearbyint(26214 * std::sin(phase)));
        }
        samples.resize(samples.size() + static_cast<std::size_t>(gap));
    }
    return samples;
}

TEST(StreamFilterTest, ItGivesTheReceiversFilterToWithinItsRounding) {
    for (const Band& band : kBands) {
        const BandFilter reference(band.rate, band.center, band.width);
        std::vector<double> tone = Keyed(band.rate, 3000, 3000, 4);
        std::vector<double> noise(tone.size());
        GaussianNoise(3).Fill(noise, 10000);
        for (std::vector<double>* samples : {&tone, &noise}) {
            const std::vector<double> input = *samples;
            StreamFilter filter(reference);
            filter.Run(*samples);
            BandFilter steps = reference;
            double worst = 0;
            for (std::size_t i = 0; i < input.size(); ++i) {
                const long double truth = steps.Step(input[i]);
                worst = std::max(worst, static_cast<double>(std::fabs((*samples)[i] - truth)));
            }
            // Within a millionth of a sample's unit on values up to about 50000.
            EXPECT_LT(worst, 1e-6) << band.rate << " Hz, " << band.width << " wide";
        }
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
        std::vector<double> whole = Keyed(band.rate, kTone, kGap, 2);
        StreamFilter filter(design);
        filter.Run(whole);
        EXPECT_TRUE(filter.AtRest()) << band.width;
        std::size_t last_sound = 0;
        for (std::size_t i = 0; i < kTone + kGap; ++i) {
            const double y = whole[i];
            ASSERT_TRUE(y == 0 || std::fabs(y) >= 0x1p-1022) << i;
            if (y != 0) {
                last_sound = i;
            }
        }
        EXPECT_LT(last_sound, kTone + kGap - 1) << "at rest within the gap, " << band.width;
        EXPECT_LT(std::fabs(whole[last_sound]), 0x1p-59) << band.width;

        // The same samples in blocks of odd lengths, with the silence once the filter is at
        // rest taken by Rest.
        std::vector<double> pieced = Keyed(band.rate, kTone, kGap, 2);
        StreamFilter cut(design);
        std::size_t done = 0;
        for (std::size_t piece = 1; done < pieced.size(); piece = piece * 7 % 1009 + 1) {
            const std::size_t n = std::min(piece, pieced.size() - done);
            const bool silent = std::all_of(pieced.begin() + static_cast<std::ptrdiff_t>(done),
                                            pieced.begin() + static_cast<std::ptrdiff_t>(done + n),
                                            [](double v) { return v == 0; });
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
