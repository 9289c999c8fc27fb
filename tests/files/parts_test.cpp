/*
 * Runs the command-line program on a text and checks the numbered files it makes when the text is
 * cut at chapter marks or after a number of minutes. Most tests write buch.txt, run the program
 * with those options and read back the parts beside it. The parts are held against two references:
 * the same text written as one file by a run without cutting, and samples rendered in the test
 * process by the string job. Joined lays the parts end to end for the first comparison, Keyed
 * makes the samples for the second. Both work in the fixture's one temporary folder, so a test
 * that makes parts of the same name twice has to clear the earlier ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadSoundFile;

class PartsTest : public ::testing::Test {
protected:
    // The samples of the string job for text at the defaults.
    std::vector<std::int16_t> Keyed(std::string_view text) {
        // Each call overwrites the same keyed.wav, which is no trouble as the samples are returned
        // in memory. The settings are the defaults, so the result matches a run of the program
        // only if that run leaves speed, tone and rate alone.
        RenderString(dir_.File("keyed.wav"), text, GeneratorSettings{});
        return ReadSoundFile(dir_.File("keyed.wav")).samples;
    }

    // The samples of the numbered parts, one after another, and how many parts there are.
    std::pair<std::vector<std::int16_t>, int> Joined(const std::string& stem,
                                                     const std::string& extension) {
        std::vector<std::int16_t> samples;
        int parts = 0;
        // Counts up from 01 to the first number with no file, so a gap in the numbering ends the
        // count and later files go unseen. With files 01 to 03, the look for 04 breaks the loop
        // while parts is 3.
        for (;; ++parts) {
            char number[16];
            // Two digits at least, as the program numbers fewer than a hundred parts. Files
            // numbered 001 and up are not found here, and the result would be no samples and 0
            // parts.
            std::snprintf(number, sizeof number, "-%02d.", parts + 1);
            const std::string path = dir_.File(stem + number + extension);
            if (!std::filesystem::exists(path)) {
                break;
            }
            const std::vector<std::int16_t> part = ReadSoundFile(path).samples;
            samples.insert(samples.end(), part.begin(), part.end());
        }
        return {samples, parts};
    }

    // Must stay declared before text_path_, whose initializer calls dir_.File: members are
    // initialized in the order of their declaration.
    test::TempDir dir_;
    const std::string text_path_ = dir_.File("buch.txt");
};

TEST_F(PartsTest, EveryLineThatBeginsWithTheMarkBeginsAFile) {
    // The second line holds the mark, but not at its start, so it stays in the preface and no
    // fourth part appears. Line ends with and without a carriage return are mixed, and the last
    // chapter has no line end at all.
    const std::string preface = "Vorwort E\r\nKEIN KAPITEL hier\n";
    const std::string first = "KAPITEL 1\r\nEEE T\n";
    const std::string second = "KAPITEL 2\r\nTT";
    test::WriteFileBytes(text_path_, preface + first + second);
    for (const std::string extension : {"flac", "wav"}) {
        // Without -o the output goes beside the text as buch with the format's extension. The
        // parts carry a number in their names, so this whole file is still there to be compared
        // with them.
        const test::ProcessResult whole = test::RunCli({"text", "--format", extension, text_path_});
        ASSERT_EQ(whole.exit_code, 0) << whole.err;
        const test::ProcessResult parted =
            test::RunCli({"text", "--chapter", "KAPITEL", "--format", extension, text_path_});
        ASSERT_EQ(parted.exit_code, 0) << parted.err;

        const auto [joined, parts] = Joined("buch", extension);
        EXPECT_EQ(parts, 3) << extension;
        // Equal samples here mean that the cuts neither drop, repeat nor add any sound. The three
        // checks below then fix where the cuts are.
        EXPECT_TRUE(joined == ReadSoundFile(dir_.File("buch." + extension)).samples) << extension;
        EXPECT_TRUE(ReadSoundFile(dir_.File("buch-01." + extension)).samples == Keyed(preface));
        EXPECT_TRUE(ReadSoundFile(dir_.File("buch-02." + extension)).samples == Keyed(first));
        EXPECT_TRUE(ReadSoundFile(dir_.File("buch-03." + extension)).samples == Keyed(second));
    }
    const std::vector<std::int16_t> part = ReadSoundFile(dir_.File("buch-02.wav")).samples;
    EXPECT_TRUE(
        test::IsWaveFile(dir_.File("buch-02.wav"), static_cast<std::uint32_t>(part.size()), 8000));
}

TEST_F(PartsTest, ATextThatBeginsWithTheMarkHasNoEmptyFirstFile) {
    // The line break before the first mark could count as a text of its own. It goes into the
    // first chapter's part instead, as the comparison with the leading break shows.
    test::WriteFileBytes(text_path_, "\nKAPITEL E\nKAPITEL T");
    ASSERT_EQ(
        test::RunCli({"text", "--chapter", "KAPITEL", "--format", "flac", text_path_}).exit_code,
        0);
    EXPECT_EQ(Joined("buch", "flac").second, 2);
    EXPECT_TRUE(ReadSoundFile(dir_.File("buch-01.flac")).samples == Keyed("\nKAPITEL E\n"));
}

TEST_F(PartsTest, ASplitComesAtTheFirstWordGapAfterTheMinutesAndTheGapEndsTheOldFile) {
    const std::string word = "PARIS ";
    std::string text;
    for (int k = 0; k < 50; ++k) {
        text += word;
    }
    test::WriteFileBytes(text_path_, text);
    const std::size_t word_samples = Keyed(word).size();
    const std::size_t minute = 60 * 8000;
    // Whole words, the first of them ending at or after the minute.
    const std::size_t words_per_part = (minute + word_samples - 1) / word_samples;
    // Were the minute to end exactly with a word, a cut made straight at the minute would pass
    // too, and the test would not show that the program waits for the gap.
    ASSERT_NE(minute % word_samples, 0U) << "the minute should fall inside a word";

    ASSERT_EQ(test::RunCli({"text", "--format", "flac", text_path_}).exit_code, 0);
    const test::ProcessResult result =
        test::RunCli({"text", "--split-minutes", "1", "-o", dir_.File("buch.flac"), text_path_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto [joined, parts] = Joined("buch", "flac");
    // Rounded up as well, since the last part holds the words left over: 50 words at 20 to a part
    // make 69 / 20 = 3 parts.
    EXPECT_EQ(parts, static_cast<int>((50 + words_per_part - 1) / words_per_part));
    EXPECT_TRUE(joined == ReadSoundFile(dir_.File("buch.flac")).samples);
    EXPECT_EQ(ReadSoundFile(dir_.File("buch-01.flac")).samples.size(),
              words_per_part * word_samples);
    // All words are alike, so the first words_per_part words of the text stand for those of the
    // second part too. The match shows that the second part starts on a word, with no gap carried
    // over from the first.
    EXPECT_TRUE(ReadSoundFile(dir_.File("buch-02.flac")).samples ==
                Keyed(text.substr(0, words_per_part * word.size())));
}

TEST_F(PartsTest, WithTheExtendedCharsetASplitComesAtALineEnd) {
    const std::string word = "PARIS\n";
    std::string text;
    for (int k = 0; k < 50; ++k) {
        text += word;
    }
    test::WriteFileBytes(text_path_, text);
    const KeyingStyle extended{.charset = Charset::kExtended};
    // Keyed renders with the default style only, so the length of a line in the extended charset
    // is measured by calling the string job directly.
    RenderString(dir_.File("keyed.wav"), word, GeneratorSettings{}, extended);
    const std::size_t word_samples = ReadSoundFile(dir_.File("keyed.wav")).samples.size();
    const std::size_t minute = 60 * 8000;
    const std::size_t words_per_part = (minute + word_samples - 1) / word_samples;
    ASSERT_NE(minute % word_samples, 0U) << "the minute should fall inside a line";

    ASSERT_EQ(test::RunCli({"text", "--charset", "extended", text_path_}).exit_code, 0);
    const test::ProcessResult result =
        test::RunCli({"text", "--charset", "extended", "--split-minutes", "1", "-o",
                      dir_.File("buch.wav"), text_path_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto [joined, parts] = Joined("buch", "wav");
    EXPECT_EQ(parts, static_cast<int>((50 + words_per_part - 1) / words_per_part));
    EXPECT_TRUE(joined == ReadSoundFile(dir_.File("buch.wav")).samples);
    EXPECT_EQ(ReadSoundFile(dir_.File("buch-01.wav")).samples.size(),
              words_per_part * word_samples);
}

// Gaps at the end of a text (spaces, blank lines) stay in the last part keyed: no part of
// silence alone.
TEST_F(PartsTest, GapsAtTheEndMakeNoPartOfSilence) {
    for (const char* charset : {"window", "extended"}) {
        std::string text;
        for (int k = 0; k < 18; ++k) {
            text += "PARIS ";
        }
        text += "    \n\n\n";
        test::WriteFileBytes(text_path_, text);
        const test::ProcessResult result =
            test::RunCli({"text", "--charset", charset, "--split-minutes", "1", "-o",
                          dir_.File("ende.wav"), text_path_});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const auto [joined, parts] = Joined("ende", "wav");
        EXPECT_EQ(parts, 1) << charset;
        // Joined counts whatever files it finds, so the parts of one charset must be gone before
        // the next. The second file exists only if the check above failed; removing a file that is
        // not there is no error.
        std::filesystem::remove(dir_.File("ende-01.wav"));
        std::filesystem::remove(dir_.File("ende-02.wav"));
    }
}

TEST_F(PartsTest, AHundredFilesOrMoreGetWiderNumbers) {
    std::string text;
    for (int k = 0; k < 101; ++k) {
        text += "K E\n";
    }
    test::WriteFileBytes(text_path_, text);
    ASSERT_EQ(test::RunCli({"text", "--chapter", "K", text_path_}).exit_code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("buch-001.wav")));
    EXPECT_TRUE(std::filesystem::exists(dir_.File("buch-099.wav")));
    EXPECT_TRUE(std::filesystem::exists(dir_.File("buch-101.wav")));
    // The wider number applies to every part, the first included, and no file may be left under a
    // two-digit name.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("buch-01.wav")));
    EXPECT_TRUE(ReadSoundFile(dir_.File("buch-042.wav")).samples == Keyed("K E\n"));
}

TEST_F(PartsTest, TheProgressBarNamesTheFileItIsOn) {
    test::WriteFileBytes(text_path_, "KAPITEL E\nKAPITEL T\n");
    const test::ProcessResult result =
        test::RunCli({"text", "--progress", "--chapter", "KAPITEL", "--format", "mp3", text_path_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The names are looked for anywhere in what the run wrote to standard error, so this does not
    // check the order in which they came.
    EXPECT_NE(result.err.find("buch-01.mp3"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(dir_.File("buch-02.mp3")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("100 %"), std::string::npos) << result.err;
}

TEST_F(PartsTest, WithoutWordGapsASplitComesAtALetterGapAMinuteLate) {
    // An E with its letter gap is 5 units of 480 samples; 400 of them are 2 minutes.
    test::WriteFileBytes(text_path_, std::string(1000, 'E'));
    ASSERT_EQ(test::RunCli({"text", "-o", dir_.File("buch.wav"), text_path_}).exit_code, 0);
    const test::ProcessResult result =
        test::RunCli({"text", "--split-minutes", "1", "-o", dir_.File("buch.wav"), text_path_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto [joined, parts] = Joined("buch", "wav");
    // 1000 letters of 2400 samples are five minutes. Each cut comes after 400 letters, two minutes
    // instead of one, which leaves parts of 400, 400 and 200.
    EXPECT_EQ(parts, 3);
    EXPECT_TRUE(joined == ReadSoundFile(dir_.File("buch.wav")).samples);
    EXPECT_TRUE(ReadSoundFile(dir_.File("buch-01.wav")).samples == Keyed(std::string(400, 'E')));
}

TEST_F(PartsTest, ChaptersAndSplitsTogether) {
    std::string first = "KAPITEL 1\n";
    for (int k = 0; k < 50; ++k) {
        first += "PARIS ";
    }
    first += "\n";
    const std::string second = "KAPITEL 2\nE";
    test::WriteFileBytes(text_path_, first + second);
    ASSERT_EQ(test::RunCli({"text", "-o", dir_.File("buch.flac"), text_path_}).exit_code, 0);
    const test::ProcessResult result =
        test::RunCli({"text", "--chapter", "KAPITEL", "--split-minutes", "1", "-o",
                      dir_.File("buch.flac"), text_path_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto [joined, parts] = Joined("buch", "flac");
    // The first chapter (over two minutes) split at least once, then the second chapter.
    ASSERT_GE(parts, 3);
    EXPECT_TRUE(joined == ReadSoundFile(dir_.File("buch.flac")).samples);
    char last[32];
    std::snprintf(last, sizeof last, "buch-%02d.flac", parts);
    // The number of splits in the first chapter is left open, so the last file is named from the
    // count. It must hold the second chapter alone: a mark begins a new file however little of the
    // minute is used up.
    EXPECT_TRUE(ReadSoundFile(dir_.File(last)).samples == Keyed(second));
}

// However many files encode at once, every part is the file one encoder makes, byte for byte:
// short chapters (each finishing beside the keying of the next), 101 of them (renumbered once
// all are in place), and several inputs sharing the encoders.
TEST_F(PartsTest, ThePartsAreTheSameWhateverTheJobs) {
    std::string text;
    for (int k = 0; k < 101; ++k) {
        // Chapters have one to seven letters E in turn, so neighbours differ and two parts in each
        // other's place would show.
        text += "K " + std::string(1 + k % 7, 'E') + "\n";
    }
    test::WriteFileBytes(text_path_, text);
    test::WriteFileBytes(dir_.File("zwei.txt"), "K TEST\nK DE TOLVEK\n");
    for (const std::string extension : {"flac", "mp3", "wav"}) {
        std::vector<std::string> reference;
        for (const std::string jobs : {"1", "2", "4"}) {
            const std::string out = dir_.File("jobs" + jobs);
            std::filesystem::create_directory(out);
            const test::ProcessResult result =
                test::RunCli({"text", "--jobs", jobs, "--chapter", "K", "--format", extension,
                              "--output-dir", out, text_path_, dir_.File("zwei.txt")});
            ASSERT_EQ(result.exit_code, 0) << result.err;
            EXPECT_EQ(result.err, "");
            std::vector<std::string> files;
            for (const std::string name :
                 {"buch-001", "buch-002", "buch-057", "buch-101", "zwei-01", "zwei-02"}) {
                files.push_back(test::ReadFileBytes(out + "/" + name + "." + extension));
            }
            EXPECT_FALSE(std::filesystem::exists(out + "/buch-102." + extension));
            // The 101 parts of buch and the 2 of zwei, and nothing else: a leftover under a
            // temporary or two-digit name would raise the count. The names above also show that
            // the width of the numbers is chosen for each input by itself.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out),
                                    std::filesystem::directory_iterator()),
                      103)
                << extension << " with " << jobs << " jobs";
            // True only in the round with one job, whose files become the measure for two and four
            // jobs.
            if (reference.empty()) {
                reference = files;
                continue;
            }
            EXPECT_TRUE(files == reference) << extension << " with " << jobs << " jobs";
        }
        // The next format uses the same folder names, and files left in them would spoil its count
        // of 103.
        for (const std::string jobs : {"1", "2", "4"}) {
            std::filesystem::remove_all(dir_.File("jobs" + jobs));
        }
    }
    ASSERT_EQ(
        test::RunCli({"text", "--jobs", "2", "--chapter", "K", "--format", "flac", text_path_})
            .exit_code,
        0);
    // The rounds above show only that the files agree with each other; this one checks the sound
    // itself. Part 42 comes from k = 41, and 41 % 7 = 6 gives it seven letters E.
    EXPECT_TRUE(ReadSoundFile(dir_.File("buch-042.flac")).samples ==
                Keyed("K " + std::string(1 + 41 % 7, 'E') + "\n"));
}

TEST_F(PartsTest, ATextThatEndsInSilentBytesAfterABreakLeavesNoEmptyFile) {
    // Both lines with the mark hold nothing that sounds, so neither becomes a file; their bytes
    // stay with the first part.
    test::WriteFileBytes(text_path_, "E\n#\n#");
    ASSERT_EQ(test::RunCli({"text", "--chapter", "#", text_path_}).exit_code, 0);
    EXPECT_EQ(Joined("buch", "wav").second, 1);
    EXPECT_TRUE(ReadSoundFile(dir_.File("buch-01.wav")).samples == Keyed("E\n#\n#"));
}

// Parts are files beside the output's name: beside a device or a pipe they are refused before
// anything is made, never made in the system's folders.
TEST_F(PartsTest, PartsBesideADeviceOrAPipeAreAUsageError) {
    test::WriteFileBytes(text_path_, "#\nE\n#\nT\n");
    const std::string pipe = dir_.File("pipe");
    // Nobody reads from this pipe, and opening it for writing would normally wait for a reader.
    // The run can end with its message only if it refuses before such an open.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> cases = {
        {"--chapter", "#", "--format", "mp3", "-o", "/dev/stdout"},
        {"--split-minutes", "1", "--format", "ogg", "-o", "/dev/null"},
        {"--chapter", "#", "--format", "mp3", "-o", pipe},
    };
    for (const std::vector<std::string>& options : cases) {
        std::vector<std::string> args = {"text"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(text_path_);
        const test::ProcessResult result = test::RunCli(args);
        EXPECT_EQ(result.exit_code, 2) << options.back();
        EXPECT_NE(result.err.find("Gerät oder eine Pipe"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists("/dev/stdout-01.mp3"));
    // Also looked for without an extension, in case a part were named from the device's name
    // alone.
    EXPECT_FALSE(std::filesystem::exists("/dev/stdout-01"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null-01.ogg"));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("pipe-01.mp3")));
}

}  // namespace
}  // namespace tolvek
