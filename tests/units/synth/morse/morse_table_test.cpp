/*
 * Keys single characters through RenderString into a WAV file and reads the sound back as a
 * timeline of units, which is compared with a table of elements written out by hand. The table
 * covers 0x20 to 0x5F; the codes above it are checked against their folded twins, so they lean on
 * the first test for their patterns. The remaining bytes are keyed together and must leave a file
 * with no samples.
 */
#include <gtest/gtest.h>

#include <string>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"
#include "unit_timeline.h"
#include "wave_header.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;

// The elements of every code from 0x20 to 0x5F, as they sound; "" for none.
const char* const kElements[64] = {
    "",       "",       ".-..-.", "",       "",       "",       "",       ".----.",  // 0x20
    "-.--.",  "-.--.-", "",       ".-.-.",  "--..--", "-....-", ".-.-.-", "-..-.",   // 0x28
    "-----",  ".----",  "..---",  "...--",  "....-",  ".....",  "-....",  "--...",   // 0x30
    "---..",  "----.",  "---...", "-.-.-.", "",       "-...-",  "",       "..--..",  // 0x38
    ".--.-.", ".-",     "-...",   "-.-.",   "-..",    ".",      "..-.",   "--.",     // 0x40
    "....",   "..",     ".---",   "-.-",    ".-..",   "--",     "-.",     "---",     // 0x48
    ".--.",   "--.-",   ".-.",    "...",    "-",      "..-",    "...-",   ".--",     // 0x50
    "-..-",   "-.--",   "--..",   "",       "",       "",       "",       "",        // 0x58
};

class MorseTableTest : public ::testing::Test {
protected:
    // The file that keying text at the defaults (480 samples a unit) writes.
    std::string Keyed(std::string_view text) {
        // Every call writes to the same path, so a check of path_ sees the file of the latest
        // call, while the returned bytes stay valid.
        RenderString(path_, text, settings_);
        return ReadFileBytes(path_);
    }

    const GeneratorSettings settings_;
    test::TempDir dir_;
    // Must stay declared after dir_, which its initializer uses: members are initialized in order
    // of declaration.
    const std::string path_ = dir_.File("keyed.wav");
};

TEST_F(MorseTableTest, EveryEntryKeysExactlyItsElements) {
    int with_pattern = 0;
    // Starts past the space, the table's first entry.
    for (int code = 0x21; code <= 0x5F; ++code) {
        const char* const elements = kElements[code - 0x20];
        with_pattern += *elements != '\0';
        const std::string file = Keyed(std::string(1, static_cast<char>(code)));
        const std::string expected = *elements == '\0' ? "" : test::TimelineOfElements(elements);
        EXPECT_EQ(test::UnitTimeline(test::SamplesOf(file), 480), expected)
            << "code 0x" << std::hex << code << " (" << static_cast<char>(code) << ")";
        // The timeline has one character a unit, so its size times 480 is the sample count, and 0
        // for a code without elements.
        EXPECT_TRUE(
            test::IsWaveFile(path_, static_cast<std::uint32_t>(expected.size() * 480), 8000));
    }
    EXPECT_EQ(with_pattern, 50);
}

// Clearing bit 0x20 folds 0x61 to 0x41, and also 0x60 to 0x40, so the backtick keys .--.-. too.
TEST_F(MorseTableTest, LowerCaseAndTheCodesUpToTildeKeyAsTheirFoldedTwins) {
    for (int code = 0x60; code <= 0x7E; ++code) {
        EXPECT_EQ(Keyed(std::string(1, static_cast<char>(code))),
                  Keyed(std::string(1, static_cast<char>(code & 0x5F))))
            << "code 0x" << std::hex << code;
    }
}

// 0x0D is left out of the bytes keyed here. The string starts with a zero byte, which does not end
// it, as its length travels with it.
TEST_F(MorseTableTest, ControlCharactersAndBytesFrom0x7FUpKeyNothing) {
    std::string silent;
    for (int code = 0; code <= 0xFF; ++code) {
        if (code < 0x20 ? code != 0x0D : code >= 0x7F) {
            silent.push_back(static_cast<char>(code));
        }
    }
    Keyed(silent);
    EXPECT_TRUE(test::IsWaveFile(path_, 0, 8000));
}

}  // namespace
}  // namespace tolvek
