#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keyed_sound.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/keying_timing.h"
#include "synth/text/text_command.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::KeyedSamples;
using test::ReadLetters;
using test::ReadMorse;

using test::SilenceLengths;
using test::ToneRuns;

// A pitch whose tone has no sample of 0 at the end of an element at these rates, so that
// every silence read back is exactly what was keyed.
constexpr std::int32_t kPitch = 777;
constexpr std::int32_t kRate = 8000;
// 1.2 / 20 seconds at 8000 samples per second.
constexpr std::int64_t kUnit = 480;

const GeneratorSettings kSettings{.Pitch = kPitch, .SampleRate = kRate};

KeyingStyle Extended(KeyingStyle style = {}) {
    style.words_per_minute = 20;
    style.spacing = Spacing::kStandard;
    style.charset = Charset::kExtended;
    return style;
}

std::string Heard(std::string_view text, const KeyingStyle& style) {
    return ReadLetters(ReadMorse(ToneRuns(KeyedSamples(text, kSettings, style)), kUnit));
}

// Where each run begins, in samples from the file's start.
std::vector<std::int64_t> Starts(const std::vector<test::Run>& runs) {
    std::vector<std::int64_t> starts;
    std::int64_t at = 0;
    for (const test::Run& run : runs) {
        starts.push_back(at);
        at += run.length;
    }
    return starts;
}

TEST(PracticeKeyingTest, LineEndsAndTabsKeyWordGaps) {
    struct Case {
        std::string text;
        KeyingStyle style;
        std::string heard;
    };
    const Case cases[] = {
        {"PARIS\nCODE\nMORSE\n", Extended(), "PARIS CODE MORSE"},
        {"PARIS\r\nCODE\rMORSE\tE", Extended(), "PARIS CODE MORSE E"},
        // A space before a line end is the word gap already.
        {"PARIS \nCODE\t\tE", Extended(), "PARIS CODE E"},
        {"PARIS\n\nCODE", Extended({.paragraph_bt = true}), "PARIS <BT> CODE"},
        {"PARIS\n \n\n\nCODE\n\nE", Extended({.paragraph_bt = true}), "PARIS <BT> CODE <BT> E"},
        // Blank lines before any text are no paragraph.
        {"\n\nPARIS", Extended({.paragraph_bt = true}), "PARIS"},
        // The window's charset keeps its silent line feed.
        {"PARIS\nCODE", {.words_per_minute = 20, .spacing = Spacing::kStandard}, "PARISCODE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Heard(c.text, c.style), c.heard) << c.text;
    }
}

TEST(PracticeKeyingTest, ALineEndIsOneWordGapAndABlankLineOneMore) {
    const auto gap_between = [](std::string_view text, const KeyingStyle& style) {
        const std::vector<std::int64_t> silences =
            SilenceLengths(ToneRuns(KeyedSamples(text, kSettings, style)));
        return silences.front();
    };
    EXPECT_EQ(gap_between("E\nE", Extended()), 7 * kUnit);
    EXPECT_EQ(gap_between("E\r\nE", Extended()), 7 * kUnit);
    EXPECT_EQ(gap_between("E \nE", Extended()), 7 * kUnit);
    EXPECT_EQ(gap_between("E\n\nE", Extended()), 14 * kUnit);
    EXPECT_EQ(gap_between("E\n\n\n\nE", Extended()), 14 * kUnit);
}

TEST(PracticeKeyingTest, WordSpaceWidensOnlyTheWordGaps) {
    const KeyingStyle style = Extended({.extra_word_units = 5});
    const std::vector<test::Run> runs = ToneRuns(KeyedSamples("PARIS PARIS", kSettings, style));
    EXPECT_EQ(ReadLetters(ReadMorse(runs, kUnit)), "PARIS PARIS");
    std::vector<std::int64_t> silences = SilenceLengths(runs);
    std::sort(silences.begin(), silences.end());
    silences.erase(std::unique(silences.begin(), silences.end()), silences.end());
    // Between elements, between letters, the one word gap of 7 + 5 units.
    EXPECT_EQ(silences, (std::vector<std::int64_t>{kUnit, 3 * kUnit, 12 * kUnit}));
    // The window's spacing takes the extra units too.
    const std::vector<std::int64_t> window = SilenceLengths(
        ToneRuns(KeyedSamples("E E", kSettings, {.words_per_minute = 20, .extra_word_units = 3})));
    EXPECT_EQ(window.front(), (4 + 7 + 3) * kUnit);
}

TEST(PracticeKeyingTest, LeadInAndLeadOutAreSilenceAtEitherEnd) {
    const std::vector<test::Run> runs = ToneRuns(KeyedSamples(
        "E", kSettings, {.words_per_minute = 20, .lead_in_ms = 250, .lead_out_ms = 1001}));
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0], (test::Run{false, 2000}));
    EXPECT_EQ(runs[1], (test::Run{true, kUnit}));
    // The letter gap of 4 units, then 8008 samples.
    EXPECT_EQ(runs[2], (test::Run{false, 4 * kUnit + 8008}));
}

TEST(PracticeKeyingTest, QrqRisesOneWordPerMinuteFromTheFirstCharacterOfEachPeriod) {
    // 300 times "E " of 8 units each: 2.4 minutes of sound at 20 words per minute.
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "E ";
    }
    const std::vector<test::Run> runs =
        ToneRuns(KeyedSamples(text, kSettings, Extended({.qrq_minutes = 1})));
    const std::vector<std::int64_t> starts = Starts(runs);
    const std::int64_t minute = 60 * kRate;
    // 1.2 / 21 and 1.2 / 22 seconds, to the nearest sample.
    const std::int64_t unit21 = 457;
    const std::int64_t unit22 = 436;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].tone) {
            continue;
        }
        const std::int64_t expected = starts[i] < minute       ? kUnit
                                      : starts[i] < 2 * minute ? unit21
                                                               : unit22;
        ASSERT_EQ(runs[i].length, expected) << "tone at sample " << starts[i];
    }
    EXPECT_EQ(runs.front().length, kUnit);
    EXPECT_EQ(runs[runs.size() - 2].length, unit22);
    EXPECT_EQ(ReadLetters(ReadMorse(runs, unit21)).substr(0, 8), "E E E E ");

    // A speed set in the text holds until the next period has passed, and rises from there.
    const std::vector<test::Run> set = ToneRuns(
        KeyedSamples(text + "|w20 E E", kSettings, Extended({.qrq_minutes = 1, .commands = true})));
    EXPECT_EQ(set[set.size() - 4].length, kUnit);
    EXPECT_EQ(set[set.size() - 2].length, kUnit);
}

// The rises stop at 100 words per minute, the fastest any speed option keys; a start there or
// above never rises.
TEST(PracticeKeyingTest, QrqRisesNoFurtherThanAHundredWordsPerMinute) {
    std::string text;
    for (int i = 0; i < 2500; ++i) {
        text += "E ";
    }
    const std::int64_t minute = 60 * kRate;
    struct Case {
        std::int32_t words_per_minute;  // 0: the settings' tempo
        std::int32_t tempo;
        std::vector<std::int32_t> tempo_by_minute;  // the last one holds on
    };
    const Case cases[] = {
        {98, 100, {490, 495, 500}},
        {0, 497, {497, 500}},
        {0, 500, {500}},
    };
    for (const Case& c : cases) {
        KeyingStyle style = Extended({.qrq_minutes = 1});
        style.words_per_minute = c.words_per_minute;
        GeneratorSettings settings = kSettings;
        settings.Tempo = c.tempo;
        const std::vector<test::Run> runs = ToneRuns(KeyedSamples(text, settings, style));
        const std::vector<std::int64_t> starts = Starts(runs);
        ASSERT_GT(starts.back(), 3 * minute);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (!runs[i].tone) {
                continue;
            }
            const auto period = static_cast<std::size_t>(starts[i] / minute);
            const std::int32_t tempo =
                c.tempo_by_minute[std::min(period, c.tempo_by_minute.size() - 1)];
            ASSERT_EQ(runs[i].length, UnitLengthAt(kRate, tempo))
                << "tone at sample " << starts[i] << " from tempo " << c.tempo_by_minute[0];
        }
    }
}

// The number of sign changes in a run of samples, twice the periods of its tone.
int Crossings(const std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t length) {
    int crossings = 0;
    for (std::int64_t k = begin + 1; k < begin + length; ++k) {
        crossings += (samples[k - 1] < 0) != (samples[k] < 0) ? 1 : 0;
    }
    return crossings;
}

int Peak(const std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t length) {
    int peak = 0;
    for (std::int64_t k = begin; k < begin + length; ++k) {
        peak = std::max(peak, std::abs(int{samples[k]}));
    }
    return peak;
}

TEST(PracticeKeyingTest, CommandsTakeEffectAtTheCharacterAfterThem) {
    const std::vector<std::int16_t> samples = KeyedSamples(
        "E |w40 E |f610 E |v50 E |S500 E\n|w20 |e10 E E", kSettings, Extended({.commands = true}));
    const std::vector<test::Run> runs = ToneRuns(samples);
    const std::vector<std::int64_t> starts = Starts(runs);
    ASSERT_EQ(runs.size(), 14U);
    const std::int64_t unit40 = 240;
    // Tones: E at 20, then at 40 words per minute; 777 Hz, then 610 Hz; louder, then half.
    EXPECT_EQ(runs[0], (test::Run{true, kUnit}));
    EXPECT_EQ(runs[1], (test::Run{false, 7 * kUnit}));
    EXPECT_EQ(runs[2], (test::Run{true, unit40}));
    EXPECT_EQ(runs[3], (test::Run{false, 7 * unit40}));
    EXPECT_EQ(runs[4].length, unit40);
    EXPECT_NEAR(Crossings(samples, starts[2], unit40), 2 * 777 * unit40 / kRate, 2);
    EXPECT_NEAR(Crossings(samples, starts[4], unit40), 2 * 610 * unit40 / kRate, 2);
    EXPECT_GT(Peak(samples, starts[4], unit40), 25'000);
    EXPECT_LE(Peak(samples, starts[6], unit40), 16'384);
    EXPECT_GT(Peak(samples, starts[6], unit40), 15'500);
    // Half a second of silence in the word gap before the fifth E.
    EXPECT_EQ(runs[7], (test::Run{false, 7 * unit40 + 4000}));
    EXPECT_EQ(runs[8].length, unit40);
    // Back at 20 words per minute, with Farnsworth gaps of 10 words per minute between words.
    EXPECT_EQ(runs[10], (test::Run{true, kUnit}));
    EXPECT_EQ(runs[11].length, FarnsworthGapSamples(kRate, 100, 10, 7));
    EXPECT_EQ(runs[12], (test::Run{true, kUnit}));
}

TEST(PracticeKeyingTest, MalformedCommandsAreNamedByLineAndColumnBeforeAnyFile) {
    struct Case {
        std::string text;
        std::int64_t line;
        std::int64_t column;
        std::string command;
        TextCommandProblem problem;
    };
    const Case cases[] = {
        {"E |x5", 1, 3, "|x", TextCommandProblem::kUnknownLetter},
        {"E |", 1, 3, "|", TextCommandProblem::kUnknownLetter},
        {"E\n|w", 2, 1, "|w", TextCommandProblem::kNoNumber},
        {"AB\r\nC |w20x E", 2, 3, "|w20x", TextCommandProblem::kNotEnded},
        {"E\r\rE |S-5", 3, 3, "|S-", TextCommandProblem::kNoNumber},
        {"E |w101", 1, 3, "|w101", TextCommandProblem::kOutOfRange},
        {"E |f4000 E", 1, 3, "|f4000", TextCommandProblem::kOutOfRange},
        {"E |v99999999999999 E", 1, 3, "|v99999999999999", TextCommandProblem::kOutOfRange},
        {"|T1 E", 1, 1, "|T", TextCommandProblem::kUnsupported},
        // Columns count characters, not bytes.
        {"Grüße |v", 1, 7, "|v", TextCommandProblem::kNoNumber},
    };
    const test::TempDir dir;
    const std::string path = dir.File("keyed.wav");
    for (const Case& c : cases) {
        try {
            RenderString(path, c.text, kSettings, Extended({.commands = true}));
            ADD_FAILURE() << c.text << " was keyed";
        } catch (const TextCommandError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_EQ(error.column(), c.column) << c.text;
            EXPECT_EQ(error.command(), c.command) << c.text;
            EXPECT_EQ(error.problem(), c.problem) << c.text;
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << c.text;
        // Without --commands the same text keys, its "|" silent.
        RenderString(path, c.text, kSettings, Extended());
        EXPECT_TRUE(std::filesystem::exists(path)) << c.text;
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace tolvek
