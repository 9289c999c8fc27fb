// Band conditions on the command line: noise at a signal-to-noise ratio, a receiver's filter,
// and their seed, read back from the files by an independent measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "keyed_sound.h"
#include "sound_file.h"
#include "spectrum.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

constexpr double kRate = 8000;
constexpr double kPitch = 800;
constexpr std::int16_t kAmplitude = 26214;  // volume 80

std::vector<std::int16_t> Written(const std::vector<std::string>& args, const std::string& path) {
    const test::ProcessResult result = test::RunCli(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return test::ReadSoundFile(path).samples;
}

double MeanSquare(const std::vector<std::int16_t>& samples, const std::vector<bool>& taken) {
    double sum = 0;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (taken[i]) {
            sum += static_cast<double>(samples[i]) * samples[i];
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0;
}

// Which samples lie inside the clean sound's tones (tone true) or silences, at least margin
// samples from either end, where the filter has settled.
std::vector<bool> Inside(const std::vector<test::Run>& runs, bool tone, std::int64_t margin) {
    std::vector<bool> inside;
    for (const test::Run& run : runs) {
        for (std::int64_t i = 0; i < run.length; ++i) {
            inside.push_back(run.tone == tone && i >= margin && i < run.length - margin);
        }
    }
    return inside;
}

class BandTest : public ::testing::Test {
protected:
    // Long dahs and gaps: tempo 20 keys a dah of 0.9 s and a letter gap of 1.2 s.
    std::vector<std::string> Keyed(std::vector<std::string> options, const std::string& out) {
        std::vector<std::string> args = {"string", "--tempo", "20", "-o", out};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("TTTTTTTTTTTTTTTTTTTT");
        return args;
    }

    test::TempDir dir_;
    const std::string clean_ = dir_.File("clean.wav");
    const std::string noisy_ = dir_.File("noisy.wav");
};

// The tone's power while keyed (what the keyed stretches hold beyond the noise) against the
// noise's power in the gaps, both after the filter: within 1 dB of the asked ratio.
TEST_F(BandTest, TheSignalToNoiseRatioIsTheAskedOneInTheFiltersBand) {
    const std::vector<std::int16_t> clean = Written(Keyed({}, clean_), clean_);
    const std::vector<test::Run> runs = test::ToneRuns(clean);
    const std::int64_t settled = static_cast<std::int64_t>(0.06 * kRate);
    const std::vector<bool> keyed = Inside(runs, true, settled);
    const std::vector<bool> gaps = Inside(runs, false, settled);
    struct Case {
        std::string snr;
        std::string bandwidth;  // empty: no filter
    };
    for (const Case& c : {Case{"0", "500"}, Case{"-3", "250"}, Case{"6", "100"}, Case{"12", "1200"},
                          Case{"3", ""}, Case{"-6", "500"}}) {
        std::vector<std::string> options = {"--noise", c.snr, "--seed", "11"};
        if (!c.bandwidth.empty()) {
            options.insert(options.end(), {"--bandwidth", c.bandwidth});
        }
        const std::vector<std::int16_t> noisy = Written(Keyed(options, noisy_), noisy_);
        ASSERT_EQ(noisy.size(), clean.size());
        const double noise = MeanSquare(noisy, gaps);
        const double tone = MeanSquare(noisy, keyed) - noise;
        ASSERT_GT(tone, 0) << c.snr;
        const double measured = 10 * std::log10(tone / noise);
        EXPECT_NEAR(measured, std::stod(c.snr), 1.0)
            << "--noise " << c.snr << " --bandwidth " << c.bandwidth;
        // The filter keeps the noise in its band; white noise fills the whole spectrum.
        std::vector<std::int16_t> noise_only;
        for (std::size_t i = 0; i < noisy.size(); ++i) {
            if (gaps[i]) {
                noise_only.push_back(noisy[i]);
            }
        }
        // The same sum over every bin, in the spectrum's own scale.
        const double total = test::EnergyAwayFrom(noise_only, kRate, kPitch, -1);
        const double away = test::EnergyAwayFrom(
            noise_only, kRate, kPitch, c.bandwidth.empty() ? 250 : std::stod(c.bandwidth));
        if (c.bandwidth.empty()) {
            EXPECT_GT(away / total, 0.8) << "white noise, --noise " << c.snr;
        } else {
            EXPECT_LT(away / total, 0.08) << "--bandwidth " << c.bandwidth;
        }
    }
}

// The sum is scaled so that its peaks fit under the tone's own peak, at any ratio and width.
TEST_F(BandTest, NoSamplePassesTheTonesPeak) {
    const std::vector<std::vector<std::string>> cases = {
        {"--noise", "-20"},
        {"--noise", "40"},
        {"--bandwidth", "50"},
        {"--noise", "0", "--bandwidth", "50", "--filter-center", "900"},
        {"--noise", "-10", "--bandwidth", "3000", "--filter-center", "2000"},
        {"--noise", "10", "--bandwidth", "200", "--ramp", "5"},
    };
    for (const std::vector<std::string>& options : cases) {
        std::vector<std::string> seeded = options;
        seeded.insert(seeded.end(), {"--seed", "5"});
        const std::vector<std::int16_t> samples = Written(Keyed(seeded, noisy_), noisy_);
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_LE(std::max(-static_cast<int>(*low), static_cast<int>(*high)), kAmplitude)
            << options[0] << " " << options[1];
        // Not scaled away either: the loudest stretch still reaches a tenth of the peak.
        EXPECT_GT(*high, kAmplitude / 10) << options[0] << " " << options[1];
    }
}

TEST_F(BandTest, TheSameSeedGivesTheSameBytesAndAnotherOtherBytes) {
    const auto bytes = [&](const std::string& seed) {
        const test::ProcessResult result =
            test::RunCli(Keyed({"--noise", "3", "--bandwidth", "400", "--seed", seed}, noisy_));
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return test::ReadFileBytes(noisy_);
    };
    const std::string first = bytes("42");
    EXPECT_EQ(bytes("42"), first);
    EXPECT_NE(bytes("43"), first);
    EXPECT_NE(bytes("18446744073709551615"), first);
    // Without a seed each run draws a fresh one.
    const test::ProcessResult fresh = test::RunCli(Keyed({"--noise", "3"}, noisy_));
    ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
    const std::string unseeded = test::ReadFileBytes(noisy_);
    ASSERT_EQ(test::RunCli(Keyed({"--noise", "3"}, noisy_)).exit_code, 0);
    EXPECT_NE(test::ReadFileBytes(noisy_), unseeded);
}

// A seed without noise or filter adds nothing: the window's bytes.
TEST_F(BandTest, ASeedAloneKeepsTheWindowsBytes) {
    ASSERT_EQ(test::RunCli(Keyed({}, clean_)).exit_code, 0);
    ASSERT_EQ(test::RunCli(Keyed({"--seed", "9"}, noisy_)).exit_code, 0);
    EXPECT_EQ(test::ReadFileBytes(noisy_), test::ReadFileBytes(clean_));
}

// The noise is a stage before the file: a lossless format holds the very samples of the
// WAV file, and the parts of a text, one after another, are the single noisy file.
TEST_F(BandTest, EveryFormatAndEveryPartCarriesTheSameNoise) {
    const std::vector<std::string> band = {"--noise", "6", "--bandwidth", "300", "--seed", "3"};
    const std::string wave = dir_.File("whole.wav");
    const std::string flac = dir_.File("whole.flac");
    const std::vector<std::int16_t> whole = Written(Keyed(band, wave), wave);
    EXPECT_EQ(Written(Keyed(band, flac), flac), whole);

    const std::string text = dir_.File("book.txt");
    test::WriteFileBytes(text, "KAPITEL EINS\nCQ CQ DE DL1ABC\nKAPITEL ZWEI\nTEST TEST\n");
    std::vector<std::string> single = {"text", "-o", wave, text};
    single.insert(single.end(), band.begin(), band.end());
    const std::vector<std::int16_t> book = Written(single, wave);
    std::vector<std::string> parted = {"text", "--chapter", "KAPITEL", "-o", flac, text};
    parted.insert(parted.end(), band.begin(), band.end());
    ASSERT_EQ(test::RunCli(parted).exit_code, 0);
    std::vector<std::int16_t> joined;
    for (const char* part : {"whole-01.flac", "whole-02.flac"}) {
        const std::vector<std::int16_t> samples = test::ReadSoundFile(dir_.File(part)).samples;
        joined.insert(joined.end(), samples.begin(), samples.end());
    }
    EXPECT_EQ(joined, book);
}

TEST_F(BandTest, ABandThatDoesNotFitTheRateIsAUsageError) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bandwidth", "4000"},                                     // half of 8000 Hz wide
        {"--bandwidth", "400", "--filter-center", "4000"},           // centered on half of 8000 Hz
        {"--bandwidth", "50", "--pitch", "2069", "--rate", "4000"},  // on the pitch, past it
        {"--filter-center", "900"},                                  // a center without a filter
        {"--noise", "41"},
    };
    for (const std::vector<std::string>& options : cases) {
        const test::ProcessResult result = test::RunCli(Keyed(options, noisy_));
        EXPECT_EQ(result.exit_code, 2) << options[0] << " " << options[1];
        EXPECT_FALSE(std::filesystem::exists(noisy_));
    }
}

// A filter is refused only where it cannot be made, and the refusal names what is past half
// the rate; a band whose width reaches past the center (or past half the rate, counted as
// center ± width / 2) has its edges inside the rate's band all the same.
TEST_F(BandTest, AFilterIsTakenWhereverItCanBeMade) {
    const std::vector<std::vector<std::string>> taken = {
        {"--bandwidth", "500", "--rate", "2000"},           // 444 to 944 Hz
        {"--bandwidth", "500", "--filter-center", "200"},   // 69 to 569 Hz
        {"--bandwidth", "1600"},                            // 292 to 1892 Hz
        {"--bandwidth", "400", "--filter-center", "3900"},  // 3577 to 3977 Hz
        {"--bandwidth", "3999", "--filter-center", "100"},  // 0.0015 to 3999 Hz
    };
    for (const std::vector<std::string>& options : taken) {
        std::vector<std::string> args = {"string", "-o", noisy_, "EE"};
        args.insert(args.begin() + 1, options.begin(), options.end());
        const test::ProcessResult result = test::RunCli(args);
        EXPECT_EQ(result.exit_code, 0) << options[1] << ' ' << options[3] << ": " << result.err;
        EXPECT_TRUE(std::filesystem::exists(noisy_)) << options[1] << ' ' << options[3];
        std::filesystem::remove(noisy_);
    }
    struct Refused {
        std::vector<std::string> options;
        std::string err;
    };
    const Refused refused[] = {
        {{"--bandwidth", "1000", "--rate", "2000"},
         "--bandwidth: the filter's width of 1000 Hz must be below half the sample rate, "
         "1000 Hz\n"},
        {{"--bandwidth", "50", "--filter-center", "1001", "--rate", "2001"},
         "--filter-center: the filter's center of 1001 Hz must be below half the sample rate, "
         "1000.5 Hz\n"},
        {{"--bandwidth", "50", "--pitch", "2069", "--rate", "4000"},
         "--bandwidth: the filter's center, the pitch of 2069 Hz, must be below half the sample "
         "rate, 2000 Hz; --filter-center sets another\n"},
    };
    for (const Refused& c : refused) {
        std::vector<std::string> args = {TOLVEK_CLI_PATH, "string", "-o", noisy_, "EE"};
        args.insert(args.begin() + 2, c.options.begin(), c.options.end());
        const test::ProcessResult result =
            test::RunProcess({.args = args, .locale = test::kEnglishLocale});
        EXPECT_EQ(result.exit_code, 2) << c.options[1];
        EXPECT_EQ(result.err, c.err + "Run with --help for more information.\n");
        EXPECT_FALSE(std::filesystem::exists(noisy_));
    }
}

}  // namespace
}  // namespace tolvek
