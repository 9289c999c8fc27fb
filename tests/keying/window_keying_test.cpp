/*
 * Keys short texts to a wave file in a temporary folder and compares the bytes read back. A text
 * can go in as a string or by way of a text file, and both routes write to the same output path.
 * The tests pin the default style to stored fingerprints, hold the styled path to the bytes of the
 * default one, and tie words per minute to the tempo setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "file_bytes.h"
#include "keyed_sound.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::Fingerprint;
using test::ReadFileBytes;

std::string AllBytesOnce() {
    // The text ends at 0x1A, so it comes last.
    std::string bytes;
    // The counter is an int because the range includes 0xFF: an unsigned char would wrap to 0
    // there and the loop would not end.
    for (int c = 0x1B; c <= 0xFF; ++c) {
        bytes += static_cast<char>(c);
    }
    for (int c = 0x00; c < 0x1A; ++c) {
        bytes += static_cast<char>(c);
    }
    return bytes;
}

class WindowKeyingTest : public ::testing::Test {
protected:
    std::string KeyedString(std::string_view text, const GeneratorSettings& settings,
                            const KeyingStyle& style) {
        RenderString(path_, text, settings, style);
        return ReadFileBytes(path_);
    }

    // Overwrites both the text file and the sound file on each call. The result is a copy of the
    // bytes, so two calls can stand in one comparison.
    std::string KeyedTextFile(std::string_view text, const GeneratorSettings& settings,
                              const KeyingStyle& style) {
        test::WriteFileBytes(text_path_, text);
        RenderTextFile(
            text_path_, path_, settings, [] {}, [](std::int32_t) {}, style);
        return ReadFileBytes(path_);
    }

    // Must be declared before the two paths, since members are initialized in order of declaration
    // and both paths ask it for a name.
    test::TempDir dir_;
    const std::string path_ = dir_.File("keyed.wav");
    const std::string text_path_ = dir_.File("text.txt");
};

const std::string kGerman = "<AR> Grüße, ÄÖÜ ß! & $_ <SK>";
const GeneratorSettings kFast{.Tempo = 140, .Pitch = 2500, .SampleRate = 22050};
const GeneratorSettings kSlow{.Tempo = 60, .SampleRate = 11025};

// The fingerprints of the files that the program wrote before the keying style existed.
TEST_F(WindowKeyingTest, DefaultStyleKeysTheFilesOfBefore) {
    struct Case {
        std::string text;
        GeneratorSettings settings;
        bool text_file;
        std::uint64_t fingerprint;
    };
    // A fingerprint that no longer matches means that the default style now writes other bytes for
    // that text. The last case mixes in bytes that are not valid UTF-8: 0xC3 without a
    // continuation byte, and 0xFF.
    const Case cases[] = {
        {"CALL", {}, false, 0x727987c668995411},
        {"PARIS PARIS", kFast, false, 0x5b863684a485775a},
        {kGerman, {}, false, 0xb3b6185f33244ab9},
        {AllBytesOnce(), kSlow, true, 0xe2430e8fb6bbb0e8},
        {kGerman + "\r\nE\xC3(\xFF<kn>", {}, true, 0x7c249aa0aa50f3a9},
    };
    for (const Case& c : cases) {
        const std::string keyed = c.text_file ? KeyedTextFile(c.text, c.settings, KeyingStyle{})
                                              : KeyedString(c.text, c.settings, KeyingStyle{});
        EXPECT_EQ(Fingerprint(keyed), c.fingerprint) << c.text;
    }
}

// A style that takes the keyer's styled path but keys the window's timing must give the same
// bytes as the window's own path: words per minute of the same unit, the extended charset on
// texts of the window's characters.
TEST_F(WindowKeyingTest, StyledPathKeysTheWindowsBytes) {
    struct Case {
        std::string text;
        GeneratorSettings settings;
        KeyingStyle style;
    };
    // Each speed must be a fifth of the tempo it stands beside, or the units differ: 140 / 5 = 28
    // for kFast, 60 / 5 = 12 for kSlow.
    const Case cases[] = {
        {"CALL", {}, {.words_per_minute = 20}},
        {"PARIS PARIS", kFast, {.words_per_minute = 28}},
        {kGerman, {}, {.words_per_minute = 20}},
        {AllBytesOnce(), kSlow, {.words_per_minute = 12}},
        {"CQ CQ DE TOLVEK, 73.\r\n\"(=?)\"", kSlow, {.charset = Charset::kExtended}},
        {"cq cq de tolvek 599 @`", kFast, {.words_per_minute = 28, .charset = Charset::kExtended}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyedTextFile(c.text, c.settings, c.style),
                  KeyedTextFile(c.text, c.settings, KeyingStyle{}))
            << c.text;
        EXPECT_EQ(KeyedString(c.text, c.settings, c.style),
                  KeyedString(c.text, c.settings, KeyingStyle{}))
            << c.text;
    }
}

TEST_F(WindowKeyingTest, WordsPerMinuteSetTheUnitOfFiveTimesTheTempo) {
    for (const std::int32_t rate : {8000, 11025, 22050}) {
        for (const std::int32_t wpm : {2, 7, 12, 20, 28, 60}) {
            // For example, 7 words per minute is compared with tempo 35, and 60 with tempo 300.
            const GeneratorSettings by_tempo{.Tempo = 5 * wpm, .SampleRate = rate};
            // The tempo of the settings no longer counts.
            const GeneratorSettings other_tempo{.Tempo = 33, .SampleRate = rate};
            const std::string text = "E";
            EXPECT_EQ(KeyedString(text, other_tempo, {.words_per_minute = wpm}),
                      KeyedString(text, by_tempo, {}))
                << rate << " Hz, " << wpm << " wpm";
        }
    }
}

}  // namespace
}  // namespace tolvek
