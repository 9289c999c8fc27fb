// The receiver's filter against the theory of a fourth-order Butterworth band-pass.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "synth/band/band_filter.h"

namespace tolvek {
namespace {

struct Band {
    std::int32_t rate;
    long double center;
    long double width;
};

constexpr Band kBands[] = {
    {8000, 800, 500}, {8000, 800, 50}, {44100, 600, 100}, {11025, 2000, 3000}, {48000, 1000, 2000},
};

double Decibels(long double gain) {
    return 20 * std::log10(static_cast<double>(gain));
}

// The frequencies where the gain crosses -3 dB, below and above the center, by a fine scan.
std::pair<double, double> HalfPowerPoints(const BandFilter& filter, const Band& band) {
    const double half_power = 1 / std::sqrt(2.0);
    const double step = 0.01;
    double low = static_cast<double>(band.center);
    while (low > step && filter.GainAt(low) > half_power) {
        low -= step;
    }
    double high = static_cast<double>(band.center);
    while (high < band.rate / 2.0 && filter.GainAt(high) > half_power) {
        high += step;
    }
    return {low, high};
}

TEST(BandFilterTest, UnitGainAtTheCenterAndTheAskedWidthBetweenTheHalfPowerPoints) {
    for (const Band& band : kBands) {
        const BandFilter filter(band.rate, band.center, band.width);
        EXPECT_NEAR(Decibels(filter.GainAt(band.center)), 0.0, 1e-9) << band.center;
        const auto [low, high] = HalfPowerPoints(filter, band);
        EXPECT_NEAR(high - low, static_cast<double>(band.width), 0.05)
            << band.rate << " Hz, " << band.width << " wide";
        EXPECT_LT(low, band.center);
        // A fourth-order skirt: a band's width beyond the upper edge, at least 15 dB down
        // (where the band is narrower than its center; a wider one stretches upwards).
        if (band.width < band.center) {
            EXPECT_LT(Decibels(filter.GainAt(high + band.width)), -15.0) << band.width;
        }
    }
}

// The edges the filter tells are where its own response is -3 dB, the asked width apart, and
// lie inside the rate's band even for a center or a width near half the rate.
TEST(BandFilterTest, ItsEdgesAreItsHalfPowerPoints) {
    struct Case {
        Band band;
        double low;  // the edges to the hertz, where known
        double high;
    };
    const Case cases[] = {
        {{8000, 800, 500}, 583, 1083}, {{2000, 800, 500}, 444, 944}, {{8000, 200, 500}, 69, 569},
        {{8000, 3999, 50}, 0, 0},      {{8000, 100, 3999}, 0, 0},    {{7, 3, 3}, 0, 0},
        {{44100, 600, 100}, 0, 0},     {{11025, 2000, 3000}, 0, 0},
    };
    const long double half_power = 1 / std::sqrt(2.0L);
    for (const Case& c : cases) {
        const Band& band = c.band;
        ASSERT_TRUE(BandFilter::Fits(band.rate, band.center, band.width)) << band.center;
        const BandFilter filter(band.rate, band.center, band.width);
        const BandEdges edges = filter.Edges();
        EXPECT_NEAR(static_cast<double>(filter.GainAt(edges.low_hz) - half_power), 0, 1e-9)
            << band.rate << ' ' << band.center << ' ' << band.width;
        EXPECT_NEAR(static_cast<double>(filter.GainAt(edges.high_hz) - half_power), 0, 1e-9)
            << band.rate << ' ' << band.center << ' ' << band.width;
        EXPECT_NEAR(static_cast<double>(edges.high_hz - edges.low_hz), band.width, 1e-6);
        EXPECT_GT(edges.low_hz, 0);
        EXPECT_LT(edges.low_hz, band.center);
        EXPECT_GT(edges.high_hz, band.center);
        EXPECT_LT(edges.high_hz, band.rate / 2.0L);
        if (c.high > 0) {
            EXPECT_EQ(std::round(static_cast<double>(edges.low_hz)), c.low) << band.center;
            EXPECT_EQ(std::round(static_cast<double>(edges.high_hz)), c.high) << band.center;
        }
    }
}

TEST(BandFilterTest, AFilterFitsWithItsCenterAndWidthBelowHalfTheRate) {
    EXPECT_TRUE(BandFilter::Fits(2000, 800, 500));
    EXPECT_TRUE(BandFilter::Fits(8000, 3999, 3999));
    EXPECT_FALSE(BandFilter::Fits(8000, 4000, 50));
    EXPECT_FALSE(BandFilter::Fits(8000, 800, 4000));
    EXPECT_FALSE(BandFilter::Fits(7, 2069, 50));
    EXPECT_FALSE(BandFilter::Fits(8000, 0, 50));
}

// The sum of squares of the impulse response is the share of white noise that passes: twice
// the noise bandwidth over the rate, which for this filter is π / (2√2) times its width.
TEST(BandFilterTest, TheImpulseNormsGiveTheNoiseBandwidthAndAGainBound) {
    for (const Band& band : kBands) {
        const ImpulseNorms norms = NormsOf(BandFilter(band.rate, band.center, band.width));
        const double noise_width = static_cast<double>(norms.energy) * band.rate / 2;
        // The bilinear transform squeezes a band that reaches far towards half the rate.
        const double tolerance = band.width < band.center ? 0.03 : 0.15;
        EXPECT_NEAR(noise_width / static_cast<double>(band.width), 1.1107, tolerance) << band.width;
        EXPECT_GE(norms.l1, 1.0L);
        EXPECT_LT(norms.l1, 2.0L);
    }
}

}  // namespace
}  // namespace tolvek
