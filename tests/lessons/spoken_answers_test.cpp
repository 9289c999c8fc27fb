#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/speech/resampler_samples.h"
#include "cli_runner.h"
#include "keyed_sound.h"
#include "sound_file.h"
#include "spectrum.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadLetters;
using test::ReadMorse;
using test::ToneRuns;

constexpr int kRate = 8000;
constexpr double kPitch = 777;
// 1.2 / 25 seconds at 8000 samples per second; a word gap is 7 of them, 0.336 s.
constexpr std::int64_t kUnit = 384;
// Longer than a word gap, shorter than the half second before speech and before a repeat.
constexpr std::int64_t kPause = 3600;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Speech at rate brought to kRate by libsoxr, without the silence before and after it, which
// the file's pauses hold.
std::vector<double> Resampled(const std::vector<std::int16_t>& speech, int rate) {
    std::vector<double> out(speech.size() * kRate / rate + 16);
    std::size_t done = 0;
    const cli::ResamplerSamples samples = cli::Int16InDoublesOut();
    EXPECT_EQ(soxr_oneshot(rate, kRate, 1, speech.data(), speech.size(), nullptr, out.data(),
                           out.size(), &done, &samples, nullptr, nullptr),
              nullptr);
    out.resize(done);
    const auto loud = [](double value) { return std::fabs(value) >= 1.0 / 32768; };
    out.erase(std::find_if(out.rbegin(), out.rend(), loud).base(), out.end());
    out.erase(out.begin(), std::find_if(out.begin(), out.end(), loud));
    return out;
}

// espeak-ng's own speech for each markup in the English voice, brought to kRate by libsoxr.
// espeak_Terminate, called in this test's process, waits for ever on a thread of the library;
// the synthesiser is left to the process's end.
std::vector<std::vector<double>> EspeakSpeech(const std::vector<std::string>& markups) {
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    EXPECT_GT(rate, 0);
    espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT* events) {
        auto* kept = static_cast<std::vector<std::int16_t>*>(events->user_data);
        if (samples != nullptr) {
            kept->insert(kept->end(), samples, samples + count);
        }
        return 0;
    });
    EXPECT_EQ(espeak_SetVoiceByName("en"), EE_OK);
    std::vector<std::vector<double>> all;
    for (const std::string& markup : markups) {
        std::vector<std::int16_t> speech;
        espeak_Synth(markup.c_str(), markup.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | espeakSSML, nullptr, &speech);
        all.push_back(Resampled(speech, rate));
    }
    return all;
}

// The best normalised correlation of the reference with any stretch of the segment.
double BestCorrelation(const std::vector<std::int16_t>& segment,
                       const std::vector<double>& reference) {
    double reference_energy = 0;
    for (const double value : reference) {
        reference_energy += value * value;
    }
    double best = 0;
    for (std::size_t lag = 0; lag + reference.size() <= segment.size(); ++lag) {
        double product = 0;
        double energy = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            product += segment[lag + i] * reference[i];
            energy += static_cast<double>(segment[lag + i]) * segment[lag + i];
        }
        if (energy > 0) {
            best = std::max(best, product / std::sqrt(energy * reference_energy));
        }
    }
    return best;
}

struct Block {
    std::size_t start = 0;
    std::vector<std::int16_t> samples;
    bool speech = false;
};

// The sound cut at every silence of at least kPause samples, each stretch told tone or speech
// by where its energy lies: a keyed tone's nearly all within 150 Hz of the pitch.
std::vector<Block> Blocks(const std::vector<std::int16_t>& samples) {
    const auto part = [&](std::size_t from, std::size_t to) {
        return std::vector<std::int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                         samples.begin() + static_cast<std::ptrdiff_t>(to));
    };
    std::vector<Block> blocks;
    std::size_t at = 0;
    for (const test::Run& run : ToneRuns(samples, kPause)) {
        const auto end = at + static_cast<std::size_t>(run.length);
        if (run.tone) {
            Block block{at, part(at, end)};
            const double away = test::EnergyAwayFrom(block.samples, kRate, kPitch, 150);
            const double all = test::EnergyAwayFrom(block.samples, kRate, kPitch, -1);
            block.speech = away > 0.3 * all;
            EXPECT_TRUE(block.speech || away < 0.1 * all) << away / all;
            // A spelled item's letters may be spoken with a pause between them.
            if (!blocks.empty() && blocks.back().speech && block.speech) {
                blocks.back().samples = part(blocks.back().start, end);
            } else {
                blocks.push_back(std::move(block));
            }
        }
        at = end;
    }
    return blocks;
}

double Rms(const std::vector<std::int16_t>& samples) {
    double energy = 0;
    for (const std::int16_t sample : samples) {
        energy += static_cast<double>(sample) * sample;
    }
    return std::sqrt(energy / static_cast<double>(samples.size()));
}

TEST(SpokenAnswers, EachItemIsKeyedThenSpokenThenKeyedAgain) {
    const test::TempDir dir;
    std::ofstream(dir.path() / "copy.txt") << "PARIS 73\n";
    const std::vector<std::string> args = {"text",         "--speak",
                                           "--speak-unit", "group",
                                           "--repeat",     "--wpm",
                                           "25",           "--pitch",
                                           "777",          "--rate",
                                           "8000",         "--volume",
                                           "50",           (dir.path() / "copy.txt").string()};
    test::CliRun english;
    english.locale = test::kEnglishLocale;
    ASSERT_EQ(test::RunCli(args, english).exit_code, 0);
    const std::string first = FileBytes(dir.path() / "copy.wav");
    ASSERT_EQ(test::RunCli(args, english).exit_code, 0);
    EXPECT_EQ(FileBytes(dir.path() / "copy.wav"), first) << "the same options, the same bytes";

    const test::SoundFile sound = test::ReadSoundFile((dir.path() / "copy.wav").string());
    const std::vector<Block> blocks = Blocks(sound.samples);
    // PARIS, its speech, PARIS again with 73 a word gap after it, the speech of 73, 73 again.
    ASSERT_EQ(blocks.size(), 5U);
    const std::vector<std::string> keyed = {"PARIS", "PARIS 73", "73"};
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        const Block& block = blocks[2 * k];
        ASSERT_FALSE(block.speech) << k;
        EXPECT_EQ(ReadLetters(ReadMorse(ToneRuns(block.samples), kUnit)), keyed[k]);
    }
    const std::vector<std::string> spoken = {"PARIS", "73"};
    std::vector<std::string> markups;
    for (const std::string& item : spoken) {
        markups.push_back("<speak><say-as interpret-as=\"characters\">" + item +
                          "</say-as></speak>");
    }
    const std::vector<std::vector<double>> references = EspeakSpeech(markups);
    const double tone_rms = 6553 / std::sqrt(2.0);  // a keyed tone at volume 20
    for (std::size_t k = 0; k < spoken.size(); ++k) {
        const Block& block = blocks[2 * k + 1];
        ASSERT_TRUE(block.speech) << k;
        const std::vector<double>& reference = references[k];
        EXPECT_GT(BestCorrelation(block.samples, reference), 0.9) << spoken[k];
        const double rms = Rms(block.samples);
        EXPECT_GT(rms, 0.8 * tone_rms) << spoken[k];
        EXPECT_LT(rms, 1.6 * tone_rms) << spoken[k];
    }
}

TEST(SpokenAnswers, LessonKeepsItsKey) {
    const test::TempDir dir;
    const std::vector<std::string> lesson = {"practice", "--koch", "3", "--minutes",
                                             "1",        "--seed", "7", "-o"};
    std::vector<std::string> plain = lesson;
    plain.push_back((dir.path() / "plain.ogg").string());
    std::vector<std::string> spoken = lesson;
    spoken.push_back((dir.path() / "spoken.ogg").string());
    spoken.push_back("--speak");
    ASSERT_EQ(test::RunCli(plain).exit_code, 0);
    ASSERT_EQ(test::RunCli(spoken).exit_code, 0);
    EXPECT_EQ(FileBytes(dir.path() / "spoken.txt"), FileBytes(dir.path() / "plain.txt"));
    EXPECT_GT(std::filesystem::file_size(dir.path() / "spoken.ogg"),
              std::filesystem::file_size(dir.path() / "plain.ogg"));
}

}  // namespace
}  // namespace tolvek
