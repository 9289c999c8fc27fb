/*
 * Runs RenderTextFile on small files and compares the result with what RenderString writes for the
 * same characters. The job goes through the text twice, first to count its characters and then to
 * key them, and calls the pump once for each character in both passes. Tests therefore reach the
 * nth character of the keying pass at pump call length + n. Progress is reported in the second
 * pass alone. The other tests cover an output that is the text itself, files that cannot be opened
 * or written, and changes made from inside the pump.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"
#include "wave_header.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

const EventPump kNoEvents = [] {};
const ProgressSink kNoProgress = [](std::int32_t) {};

// pumps_ and reports_ add up over all runs of one test, so a test that runs the job more than once
// has to reset them or expect the sum.
class TextJobTest : public ::testing::Test {
protected:
    // Runs the job on text_path_; on_pump gets the number of the pump call (from 1).
    void Run(
        GeneratorSettings& settings, const std::function<void(int)>& on_pump = [](int) {}) {
        RenderTextFile(
            text_path_, output_path_, settings, [&] { on_pump(++pumps_); },
            [&](std::int32_t percent) { reports_.push_back(percent); });
    }

    void Run() {
        GeneratorSettings settings;
        Run(settings);
    }

    // The file that the string job writes for text at settings.
    std::string StringJobFile(std::string_view text, const GeneratorSettings& settings = {}) {
        // Uses a file of its own, so making the expected bytes never touches the output under
        // test.
        const std::string path = dir_.File("string.wav");
        RenderString(path, text, settings);
        return ReadFileBytes(path);
    }

    test::TempDir dir_;
    // Not const, since some tests point the job at another text.
    std::string text_path_ = dir_.File("brief.txt");
    const std::string output_path_ = dir_.File("brief.wav");
    int pumps_ = 0;
    std::vector<std::int32_t> reports_;
};

TEST_F(TextJobTest, KeysTheTextUpToItsEndOrTheFirst0x1A) {
    struct Case {
        std::string text;
        std::vector<std::int32_t> reports;
        std::string same_as_string;
    };
    // Every byte before the end mark counts, keyed or not: a byte order mark, E and an umlaut are
    // 3 + 1 + 2 = 6 bytes and give six reports, though E alone sounds. The mark 0x1A and what
    // follows are not counted, so AB reaches 100 at B. The literals are split after \x1A because a
    // hex escape would take the next letter as a further digit.
    const Case cases[] = {
        {"", {}, ""},
        {"\x1A"
         "E",
         {},
         ""},
        {"E", {100}, "E"},
        {"E\r\nE", {25, 50, 75, 100}, "E E"},
        {"AB\x1A"
         "CD",
         {50, 100},
         "AB"},
        {"\xEF\xBB\xBF"
         "E\xC3\xA4",
         {17, 33, 50, 67, 83, 100},
         "E"},
        {"E\r\n", {33, 67, 100}, "E "},
        {"CALLCALL", {12, 25, 38, 50, 62, 75, 88, 100}, "CALLCALL"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(text_path_, c.text);
        pumps_ = 0;
        reports_.clear();
        Run();
        EXPECT_EQ(reports_, c.reports) << test::ToHex(c.text);
        // One call for each character in the counting pass and one in the keying pass.
        EXPECT_EQ(pumps_, 2 * static_cast<int>(c.reports.size())) << test::ToHex(c.text);
        EXPECT_EQ(ReadFileBytes(output_path_), StringJobFile(c.same_as_string))
            << test::ToHex(c.text);
    }
}

TEST_F(TextJobTest, EAloneIsAValidFileOf2400Samples) {
    WriteFileBytes(text_path_, "E");
    Run();
    EXPECT_TRUE(test::IsWaveFile(output_path_, 2400, 8000));
}

// The text is opened and first read before the output is made: a file already at the
// output's path stays as it was.
TEST_F(TextJobTest, ATextThatCannotBeReadLeavesTheOutputUntouched) {
    std::filesystem::create_directory(dir_.path() / "folder.txt");
    struct Case {
        std::string text_path;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {dir_.File("none.txt"), 2, "Datei nicht gefunden"},
        {dir_.File("missing/brief.txt"), 3, "Ungültiger Dateiname"},
        {dir_.File("folder.txt"), 5, "Dateizugriff verweigert"},
    };
    // Creating the output would empty this file, so its unchanged content shows that the job
    // failed before that step.
    WriteFileBytes(output_path_, "a finished file");
    for (const Case& c : cases) {
        text_path_ = c.text_path;
        try {
            Run();
            ADD_FAILURE() << c.text_path << " was keyed";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code) << c.text_path;
            EXPECT_STREQ(error.what(), c.message) << c.text_path;
        }
        EXPECT_EQ(ReadFileBytes(output_path_), "a finished file") << c.text_path;
        // Never reset in the loop, so it would also show a pump call made by an earlier case.
        EXPECT_EQ(pumps_, 0) << c.text_path;
    }
}

TEST_F(TextJobTest, AnOutputThatCannotBeCreatedLeavesTheTextUnopened) {
    WriteFileBytes(text_path_, "E");
    std::filesystem::create_directory(dir_.path() / "folder.wav");
    GeneratorSettings settings;
    try {
        RenderTextFile(
            text_path_, dir_.File("folder.wav"), settings, [&] { ++pumps_; }, kNoProgress);
        FAIL() << "a directory took the file";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 5);
    }
    // The output is created before the counting pass, so the failure comes before the first pump
    // call.
    EXPECT_EQ(pumps_, 0);
}

TEST_F(TextJobTest, ARateChangedInsideThePumpKeysTheLaterCharactersAndTheHeaderWithIt) {
    WriteFileBytes(text_path_, "EEEE");
    GeneratorSettings settings;
    Run(settings, [&](int pump) {
        // The four characters take calls 1 to 4 for counting, so call 7 comes before the third one
        // is keyed.
        if (pump == 4 + 3) {  // before the third character of the keying pass
            settings.SampleRate = 11025;
        }
    });
    const std::string file = ReadFileBytes(output_path_);
    // Two letters of 5 * 480 and two of 5 * 662 samples make 4800 + 6620 = 11420.
    constexpr std::uint32_t kSamples = 2 * 2400 + 2 * 5 * 662;
    // The header has room for one rate and takes the one in force at the end, although the first
    // half was keyed at 8000 Hz.
    EXPECT_TRUE(test::IsWaveFile(output_path_, kSamples, 11025));
    EXPECT_EQ(test::SampleBytesOf(file),
              test::SampleBytesOf(StringJobFile("EE")) +
                  test::SampleBytesOf(StringJobFile("EE", GeneratorSettings{.SampleRate = 11025})));
    EXPECT_EQ(reports_, (std::vector<std::int32_t>{25, 50, 75, 100}));
}

TEST_F(TextJobTest, OtherSettingsGiveTheStringJobsFileToo) {
    WriteFileBytes(text_path_, "E E");
    GeneratorSettings settings{.Tempo = 60, .Pitch = 700, .SampleRate = 11025};
    Run(settings);
    EXPECT_EQ(ReadFileBytes(output_path_), StringJobFile("E E", settings));
}

TEST_F(TextJobTest, ATextThatGrowsWhileKeyedNeverReportsMoreThan100) {
    WriteFileBytes(text_path_, "EE");
    GeneratorSettings settings;
    Run(settings, [&](int pump) {
        // Calls 1 and 2 counted two characters, so the total stays 2 while the keying pass meets
        // four. The third and fourth would be 150 and 200 percent and are held at 100.
        if (pump == 3) {  // the first call of the keying pass
            std::FILE* text = std::fopen(text_path_.c_str(), "ab");
            ASSERT_NE(text, nullptr);
            std::fputs("EE", text);
            std::fclose(text);
        }
    });
    EXPECT_EQ(reports_, (std::vector<std::int32_t>{50, 100, 100, 100}));
    EXPECT_EQ(ReadFileBytes(output_path_), StringJobFile("EEEE"));
}

TEST_F(TextJobTest, RefusesAnOutputThatIsTheTextItselfBeforeCreatingAnything) {
    WriteFileBytes(text_path_, "CQ CQ");
    std::filesystem::create_directory(dir_.path() / "sub");
    const std::string hard_link = dir_.File("hard.wav");
    const std::string symlink = dir_.File("soft.wav");
    ASSERT_EQ(::link(text_path_.c_str(), hard_link.c_str()), 0);
    ASSERT_EQ(::symlink(text_path_.c_str(), symlink.c_str()), 0);
    // The same file under its own name, by a detour through a folder, by a second directory entry
    // and through a symbolic link. Comparing the path strings would catch the first case only.
    const std::string same_files[] = {
        text_path_,
        dir_.File("sub/../brief.txt"),
        hard_link,
        symlink,
    };
    for (const std::string& output : same_files) {
        GeneratorSettings settings;
        try {
            RenderTextFile(text_path_, output, settings, kNoEvents, kNoProgress);
            ADD_FAILURE() << output << " was written";
        } catch (const JobRefusedError& error) {
            EXPECT_NE(std::string(error.what()).find("Textdatei"), std::string::npos);
        }
        // Creating the output would have emptied the text before it was keyed, so its content is
        // checked after every refusal.
        EXPECT_EQ(ReadFileBytes(text_path_), "CQ CQ") << output;
    }
    GeneratorSettings settings;
    // The other way round: the text is named through the link and the output by its real path.
    EXPECT_THROW(RenderTextFile(symlink, text_path_, settings, kNoEvents, kNoProgress),
                 JobRefusedError);
    EXPECT_EQ(ReadFileBytes(text_path_), "CQ CQ");

    // A text that does not exist yet would be created by the job as its own output.
    const std::string missing_text = dir_.File("none.txt");
    // Neither path exists here, so there is no file to compare and the refusal has to come from
    // the paths, with sub/.. resolved.
    EXPECT_THROW(RenderTextFile(missing_text, dir_.File("sub/../none.txt"), settings, kNoEvents,
                                kNoProgress),
                 JobRefusedError);
    EXPECT_FALSE(std::filesystem::exists(missing_text));
}

TEST_F(TextJobTest, OpensTheTextForReadingOnly) {
    // Not even root may open a running program for writing.
    if (!std::filesystem::exists("/proc/self/exe")) {
        GTEST_SKIP() << "no /proc to find the running program";
    }
    const std::string running = std::filesystem::read_symlink("/proc/self/exe").string();
    // Probes whether the system really refuses this open. Where it succeeds, the run below could
    // not tell reading from writing, so the test is skipped.
    const int fd = ::open(running.c_str(), O_WRONLY);
    if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this system lets a running program be opened for writing";
    }
    // At rate 0 each element has no samples, so even a large program yields a file of 44 bytes.
    GeneratorSettings settings{.SampleRate = 0};
    text_path_ = running;
    Run(settings);
    // Shows that the program was opened and read, as an empty text would give the same header
    // without a single pump call.
    EXPECT_GT(pumps_, 0);
    EXPECT_TRUE(test::HasHeader(ReadFileBytes(output_path_), 0, 0));
}

TEST_F(TextJobTest, TheOutputPathRuleNeverNamesTheText) {
    // A text already called .wav would be its own output.
    const std::string text_path = dir_.File("liste.wav");
    WriteFileBytes(text_path, "E");
    // The rule puts wav in place of wav and returns the path it was given, so the check between
    // text and output has to catch this case.
    ASSERT_EQ(TextOutputPath(text_path), text_path);
    EXPECT_THROW(CheckNotSameFile(text_path, TextOutputPath(text_path)), JobRefusedError);
    // Files that do not exist yet, or whose folder is missing, are no reason to refuse; opening
    // them reports such errors later.
    EXPECT_NO_THROW(CheckNotSameFile(text_path_, output_path_));
    EXPECT_NO_THROW(CheckNotSameFile(text_path_, dir_.File("missing/brief.wav")));
}

TEST_F(TextJobTest, AFullDiskStopsTheJobWithTheSystemsCode) {
    // 200 letters of 2400 samples come to 960,000 bytes of sound, none of which the device
    // accepts.
    WriteFileBytes(text_path_, std::string(200, 'E'));
    GeneratorSettings settings;
    try {
        RenderTextFile(text_path_, "/dev/full", settings, kNoEvents, kNoProgress);
        FAIL() << "the full disk took the file";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
    }
}

}  // namespace
}  // namespace tolvek
