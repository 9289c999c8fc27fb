// Static crashes measured in what they add to silence: how many, how loud, how long.
#include "synth/band/static_crashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvek {
namespace {

constexpr std::int32_t kRate = 48000;
constexpr std::size_t kWindow = kRate / 1000;  // 1 ms

struct Crash {
    double peak_rms = 0;
    double seconds = 0;
};

// The crashes in the values: a crash begins where a millisecond's RMS rises above a quarter of
// the peak's and ends where it stays below a twentieth of it for 20 ms.
std::vector<Crash> CrashesIn(const std::vector<double>& values, double peak_rms) {
    std::vector<Crash> crashes;
    bool inside = false;
    int quiet = 0;
    std::size_t last_loud = 0;
    std::size_t begin = 0;
    for (std::size_t w = 0; (w + 1) * kWindow <= values.size(); ++w) {
        double sum = 0;
        for (std::size_t i = w * kWindow; i < (w + 1) * kWindow; ++i) {
            sum += values[i] * values[i];
        }
        const double rms = std::sqrt(sum / kWindow);
        if (!inside && rms > peak_rms / 4) {
            inside = true;
            begin = w;
            crashes.push_back({});
        }
        if (!inside) {
            continue;
        }
        crashes.back().peak_rms = std::max(crashes.back().peak_rms, rms);
        if (rms >= peak_rms / 20) {
            quiet = 0;
            last_loud = w;
        } else if (++quiet == 20) {
            inside = false;
            crashes.back().seconds = static_cast<double>(last_loud + 1 - begin) / 1000;
        }
    }
    return crashes;
}

TEST(StaticCrashesTest, PoissonManyAtTheirLevelTensOfMillisecondsLong) {
    constexpr double kPerMinute = 20;
    constexpr double kMinutes = 15;
    constexpr double kPeakRms = 1000;
    StaticCrashes crashes(kPerMinute, kPeakRms, kRate, 11);
    std::vector<double> values(static_cast<std::size_t>(kMinutes * 60 * kRate), 0.0);
    // In blocks, as the band stage passes them.
    for (std::size_t at = 0; at < values.size(); at += 1024) {
        crashes.AddTo(
            std::span(values).subspan(at, std::min<std::size_t>(1024, values.size() - at)));
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_LE(std::max(-*low, *high), crashes.Peak());
    // The same values in blocks of any other sizes.
    StaticCrashes again(kPerMinute, kPeakRms, kRate, 11);
    std::vector<double> pieced(values.size(), 0.0);
    for (std::size_t at = 0, piece = 1; at < pieced.size();
         at += piece, piece = piece * 7 % 5003 + 1) {
        again.AddTo(std::span(pieced).subspan(at, std::min(piece, pieced.size() - at)));
    }
    ASSERT_EQ(pieced, values);
    const std::vector<Crash> found = CrashesIn(values, kPeakRms);
    // 300 expected; four standard deviations of a Poisson count (17) either side, and the few
    // that start within another's decay and are heard as one.
    EXPECT_GT(found.size(), 300 - 4 * 17 - 15);
    EXPECT_LT(found.size(), 300 + 4 * 17);
    std::vector<double> peaks_db;
    std::vector<double> lengths;
    for (const Crash& crash : found) {
        peaks_db.push_back(20 * std::log10(crash.peak_rms / kPeakRms));
        lengths.push_back(crash.seconds);
    }
    std::nth_element(peaks_db.begin(), peaks_db.begin() + peaks_db.size() / 2, peaks_db.end());
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    EXPECT_NEAR(peaks_db[peaks_db.size() / 2], 0.0, 1.5);
    EXPECT_GT(lengths[lengths.size() / 2], 0.02);
    EXPECT_LT(lengths[lengths.size() / 2], 0.2);
}

}  // namespace
}  // namespace tolvek
