// The band's noise: its generator pinned to published and fixed values, so that a seed keeps
// its sound from one version and one machine to the next, and its values tested as a normal
// distribution on a large sample.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "synth/random/gaussian_noise.h"
#include "synth/random/xoshiro256.h"

namespace tolvek {
namespace {

std::vector<double> Values(std::uint64_t seed, std::size_t count) {
    GaussianNoise noise(seed);
    std::vector<double> values(count);
    noise.Fill(values, 1);
    return values;
}

// FNV-1a over the values' 64-bit patterns, a word at a time.
std::uint64_t Fingerprint(const std::vector<double>& values) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const double v : values) {
        hash = (hash ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3;
    }
    return hash;
}

TEST(GaussianNoiseTest, TheGeneratorIsXoshiro256PlusPlusSeededBySplitMix64) {
    // Its authors' sequence from the state 1, 2, 3, 4.
    Xoshiro256 from_state({1, 2, 3, 4});
    for (const std::uint64_t expected : {41943041ULL, 58720359ULL, 3588806011781223ULL}) {
        EXPECT_EQ(from_state(), expected);
    }
    // The seed 0 gives SplitMix64's first four outputs as the state; its first is
    // 0xe220a8397b1dcdaf, so the first draw is rotl(s0 + s3, 23) + s0 of those.
    Xoshiro256 seeded(0);
    for (const std::uint64_t expected :
         {0x53175d61490b23dfULL, 0x61da6f3dc380d507ULL, 0x5c0fdf91ec9a7bfcULL}) {
        EXPECT_EQ(seeded(), expected);
    }
}

// The same seed gives the same bits from now on: the first values and a fingerprint of a
// million (about 14000 of them drawn again in the wedges, 280 in the tail), as an
// independent implementation of the same arithmetic gives them.
TEST(GaussianNoiseTest, ASeedGivesTheSameValuesFromNowOn) {
    const std::vector<double> values = Values(42, 1000000);
    EXPECT_EQ(values[0], -0x1.f8cd65dc565a8p-2);
    EXPECT_EQ(values[1], 0x1.cff704884f07cp-1);
    EXPECT_EQ(values[2], -0x1.7fd506da39a98p-5);
    EXPECT_EQ(values[3], -0x1.615845b4da5bbp-1);
    EXPECT_EQ(Fingerprint(values), 0xa9e604ee154f9910U);
    // Drawn one at a time or in blocks of any size, the same values.
    GaussianNoise noise(42);
    std::vector<double> pieced(values.size());
    std::size_t done = 0;
    for (std::size_t piece = 1; done < pieced.size(); piece = piece * 3 % 4099) {
        const std::size_t n = std::min(piece, pieced.size() - done);
        noise.Fill(std::span(pieced).subspan(done, n), 1);
        done += n;
    }
    EXPECT_EQ(pieced, values);
}

TEST(GaussianNoiseTest, EverySeedItsOwnNoiseUncorrelatedWithItsNeighbours) {
    std::set<std::array<double, 2>> starts;
    constexpr std::uint64_t kSeeds = 1000;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
        const std::vector<double> v = Values(seed, 2);
        starts.insert({v[0], v[1]});
    }
    EXPECT_EQ(starts.size(), kSeeds);
    // Seeds one apart, and the largest and the smallest, give independent noise: a
    // correlation within 5 standard errors (1 / sqrt(n)) of 0.
    constexpr std::size_t n = 1 << 20;
    for (const auto& [a, b] : {std::array<std::uint64_t, 2>{1, 2}, {0, ~0ULL}, {1000, 1001}}) {
        const std::vector<double> x = Values(a, n);
        const std::vector<double> y = Values(b, n);
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += x[i] * y[i];
        }
        EXPECT_LT(std::fabs(sum / n), 5 / std::sqrt(static_cast<double>(n))) << a << ' ' << b;
    }
}

// The moments of 2^24 values against the normal distribution's, each within 5 standard
// errors of the estimate (a true normal source passes each once in 2 million seeds): mean
// 0 (error 1 / sqrt(n)), variance 1 (sqrt(2 / n)), skewness 0 (sqrt(6 / n)), excess kurtosis
// 0 (sqrt(24 / n)).
TEST(GaussianNoiseTest, TheMomentsAreTheNormalDistributions) {
    for (const std::uint64_t seed : {7ULL, 0xfedcba9876543210ULL}) {
        constexpr std::size_t n = 1 << 24;
        const std::vector<double> x = Values(seed, n);
        long double s1 = 0;
        long double s2 = 0;
        long double s3 = 0;
        long double s4 = 0;
        for (const double v : x) {
            const long double v2 = static_cast<long double>(v) * v;
            s1 += v;
            s2 += v2;
            s3 += v2 * v;
            s4 += v2 * v2;
        }
        const double count = n;
        const auto mean = static_cast<double>(s1 / count);
        const auto variance = static_cast<double>(s2 / count) - mean * mean;
        const auto skewness = static_cast<double>(s3 / count);
        const auto kurtosis = static_cast<double>(s4 / count) - 3;
        const double root_n = std::sqrt(count);
        EXPECT_NEAR(mean, 0, 5 / root_n) << seed;
        EXPECT_NEAR(variance, 1, 5 * std::sqrt(2.0) / root_n) << seed;
        EXPECT_NEAR(skewness, 0, 5 * std::sqrt(6.0) / root_n) << seed;
        EXPECT_NEAR(kurtosis, 0, 5 * std::sqrt(24.0) / root_n) << seed;
    }
}

// The shape, layer by layer: 2^24 values in bins of 0.05 from -4 to 4 and the two tails
// beyond, against the normal distribution by Pearson's chi-square. With 161 degrees of
// freedom a true normal source passes 261.1 once in a million seeds; a wedge or a layer
// drawn wrong puts about a percent of the values in the wrong bins, a chi-square in the
// thousands. The tails beyond 3, 4 and the ziggurat's r (where its own tail method takes
// over) and 5 hold their shares within 5 standard errors of the binomial count.
TEST(GaussianNoiseTest, TheShapeAndTheTailsAreTheNormalDistributions) {
    constexpr std::size_t n = 1 << 24;
    const std::vector<double> x = Values(2026, n);
    const auto below = [](double t) { return 0.5 * std::erfc(-t / std::sqrt(2.0)); };
    constexpr double kEdge = 4;
    constexpr double kWidth = 0.05;
    constexpr int kBins = 160;
    std::vector<double> counts(kBins + 2, 0);
    for (const double v : x) {
        const double place = std::floor((v + kEdge) / kWidth);
        const int bin = place < 0 ? 0 : place >= kBins ? kBins + 1 : static_cast<int>(place) + 1;
        ++counts[static_cast<std::size_t>(bin)];
    }
    double chi_square = 0;
    for (int bin = 0; bin < kBins + 2; ++bin) {
        const double low = bin == 0 ? -INFINITY : -kEdge + (bin - 1) * kWidth;
        const double high = bin == kBins + 1 ? INFINITY : -kEdge + bin * kWidth;
        const double expected = n * (below(high) - below(low));
        const double d = counts[static_cast<std::size_t>(bin)] - expected;
        chi_square += d * d / expected;
    }
    EXPECT_LT(chi_square, 261.1);

    for (const double t : {3.0, 4.0, 3.654152885361009, 5.0}) {
        const double share = std::erfc(t / std::sqrt(2.0));
        double beyond = 0;
        for (const double v : x) {
            beyond += std::fabs(v) > t ? 1 : 0;
        }
        const double expected = n * share;
        EXPECT_NEAR(beyond, expected, 5 * std::sqrt(expected * (1 - share)) + 1) << t;
    }
}

}  // namespace
}  // namespace tolvek
