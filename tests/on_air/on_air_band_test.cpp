// The band on the air from the command line: the signal's fading read from its dits'
// envelope, another station's pitch and keying in the spectrum, the seed's bytes in every
// format, and the peak with everything at its maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "file_bytes.h"
#include "keyed_sound.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

constexpr double kRate = 8000;
constexpr double kPitch = 800;
constexpr std::int16_t kAmplitude = 26214;  // volume 80

class OnAirBandTest : public ::testing::Test {
protected:
    std::vector<std::int16_t> Written(std::vector<std::string> options, const std::string& text) {
        std::vector<std::string> args = {"string", "-o", out_};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(text);
        const test::ProcessResult result = test::RunCli(args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return test::ReadSoundFile(out_).samples;
    }

    test::TempDir dir_;
    const std::string out_ = dir_.File("air.wav");
};

// The power at frequency in each frame of frame samples (Goertzel).
std::vector<double> PowerAt(const std::vector<std::int16_t>& samples, double frequency,
                            std::size_t frame) {
    const double k = 2 * std::cos(2 * M_PI * frequency / kRate);
    std::vector<double> powers;
    for (std::size_t at = 0; at + frame <= samples.size(); at += frame) {
        double s1 = 0;
        double s2 = 0;
        for (std::size_t i = at; i < at + frame; ++i) {
            const double s = samples[i] + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        powers.push_back(s1 * s1 + s2 * s2 - k * s1 * s2);
    }
    return powers;
}

TEST_F(OnAirBandTest, TheDitsFadeToTheDepthOnceAPeriod) {
    // 60 seconds of dits at 30 words per minute; each dit's peak is the envelope.
    const std::string dits(150, 'H');
    for (const char* depth : {"10", "25"}) {
        const std::vector<std::int16_t> samples = Written(
            {"--wpm", "30", "--fading", depth, "--fading-period", "4", "--seed", "3"}, dits);
        const std::vector<test::Run> runs = test::ToneRuns(samples);
        std::vector<double> envelope_db;
        std::size_t at = 0;
        for (const test::Run& run : runs) {
            if (run.tone) {
                int peak = 0;
                for (std::int64_t i = 0; i < run.length; ++i) {
                    peak = std::max(peak, std::abs(static_cast<int>(samples[at + i])));
                }
                envelope_db.push_back(20 * std::log10(static_cast<double>(peak) / kAmplitude));
            }
            at += static_cast<std::size_t>(run.length);
        }
        ASSERT_EQ(envelope_db.size(), 600u) << depth;
        const auto [low, high] = std::minmax_element(envelope_db.begin(), envelope_db.end());
        EXPECT_NEAR(*high - *low, std::stod(depth), 1.5) << depth;
        EXPECT_NEAR(*high, 0, 0.5) << depth;
        // About 15 fades in the minute, counted at half the depth going down.
        const double half = *high - std::stod(depth) / 2;
        int fades = 0;
        for (std::size_t i = 1; i < envelope_db.size(); ++i) {
            fades += envelope_db[i - 1] >= half && envelope_db[i] < half ? 1 : 0;
        }
        EXPECT_GE(fades, 11) << depth;
        EXPECT_LE(fades, 19) << depth;
    }
}

TEST_F(OnAirBandTest, AnotherStationKeysItsOwnTrafficAtItsOwnPitch) {
    const std::string text = "CQ CQ DE DL1ABC DL1ABC K CQ CQ DE DL1ABC DL1ABC K";
    const std::vector<std::int16_t> clean = Written({"--wpm", "20"}, text);
    const std::vector<std::int16_t> busy =
        Written({"--wpm", "20", "--qrm", "1", "--seed", "2"}, text);
    ASSERT_EQ(busy.size(), clean.size());
    // The loudest pitch beside the signal's, in 10 Hz steps from 100 to 1500 Hz.
    double other = 0;
    double loudest = 0;
    for (double f = 100; f <= 1500; f += 10) {
        if (std::fabs(f - kPitch) < 50) {
            continue;
        }
        const std::vector<double> powers = PowerAt(busy, f, busy.size());
        if (powers[0] > loudest) {
            loudest = powers[0];
            other = f;
        }
    }
    EXPECT_LE(std::fabs(other - kPitch), 610);
    // Its keying, 10 ms a frame, against the signal's: it sounds in the signal's gaps too.
    const std::size_t frame = 80;
    const std::vector<double> signal = PowerAt(clean, kPitch, frame);
    const std::vector<double> station = PowerAt(busy, other, frame);
    const double signal_on = *std::max_element(signal.begin(), signal.end()) / 4;
    const double station_on = *std::max_element(station.begin(), station.end()) / 4;
    int alone = 0;
    int together = 0;
    int keyed = 0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const bool mine = signal[i] > signal_on;
        const bool its = station[i] > station_on;
        keyed += its ? 1 : 0;
        alone += its && !mine ? 1 : 0;
        together += its && mine ? 1 : 0;
    }
    EXPECT_GT(keyed, 100);                                       // a second of its tone at least
    EXPECT_LT(keyed, static_cast<int>(signal.size()) * 9 / 10);  // keyed, not a carrier
    EXPECT_GT(alone, keyed / 4);                                 // not the signal's pattern
    EXPECT_GT(together, 0);
}

TEST_F(OnAirBandTest, TheSeedGivesTheSameBytesInEveryFormatAndNothingAskedTheOldOnes) {
    const std::string text = "CQ TEST DL1ABC";
    const std::vector<std::string> air = {"--fading", "20", "--crashes", "60", "--qrm", "3"};
    for (const char* format : {"wav", "ogg"}) {
        const std::string path = dir_.File(std::string("air.") + format);
        const auto bytes = [&](const char* seed) {
            std::vector<std::string> args = {"string", "-o", path, "--seed", seed};
            args.insert(args.end(), air.begin(), air.end());
            args.push_back(text);
            const test::ProcessResult result = test::RunCli(args);
            EXPECT_EQ(result.exit_code, 0) << result.err;
            return test::ReadFileBytes(path);
        };
        const std::string first = bytes("8");
        EXPECT_EQ(bytes("8"), first) << format;
        EXPECT_NE(bytes("9"), first) << format;
    }
    const std::vector<std::int16_t> plain = Written({}, text);
    EXPECT_EQ(Written({"--fading", "0", "--crashes", "0", "--qrm", "0", "--seed", "1"}, text),
              plain);
}

TEST_F(OnAirBandTest, EverythingAtItsMostStaysBelowTheTonesPeak) {
    const std::vector<std::int16_t> samples =
        Written({"--noise", "-20", "--bandwidth", "50", "--fading", "40", "--crashes", "600",
                 "--crash-level", "20", "--qrm", "5", "--seed", "4"},
                "CQ CQ DE DL1ABC");
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_LE(std::max(-static_cast<int>(*low), static_cast<int>(*high)), kAmplitude);
    // Not scaled away either: the loudest stretch still reaches a tenth of the peak.
    EXPECT_GT(*high, kAmplitude / 10);
}

}  // namespace
}  // namespace tolvek
