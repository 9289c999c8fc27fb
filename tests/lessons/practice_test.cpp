// The practice command: Koch lessons, words and callsigns, with their answer keys, read back
// from the sound by ear (the decoded patterns) and from the key's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "keyed_sound.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

constexpr std::int64_t kUnit = 480;  // tempo 100 at 8000 Hz

// The messages these tests read are the English ones.
test::ProcessResult Cli(std::vector<std::string> args) {
    return test::RunCli(std::move(args), {.locale = test::kEnglishLocale});
}

std::vector<std::string> Items(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> items;
    std::string item;
    while (stream >> item) {
        items.push_back(item);
    }
    return items;
}

// The groups heard in the sound, each letter read from its pattern.
std::vector<std::string> HeardGroups(const std::vector<std::int16_t>& samples,
                                     const std::map<std::string, char>& letters) {
    std::vector<std::string> groups(1);
    std::istringstream heard(test::ReadMorse(test::ToneRuns(samples), kUnit));
    std::string pattern;
    while (heard >> pattern) {
        if (pattern == "/") {
            groups.emplace_back();
            continue;
        }
        const auto letter = letters.find(pattern);
        groups.back() += letter == letters.end() ? '?' : letter->second;
    }
    return groups;
}

class PracticeTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    const std::string sound_ = dir_.File("lesson.wav");
    const std::string key_ = dir_.File("lesson.txt");
};

TEST_F(PracticeTest, AKochLessonOfTwoHoldsOnlyKAndMTheNewestMoreOften) {
    const test::ProcessResult result =
        Cli({"practice", "--koch", "2", "--minutes", "1", "--seed", "7", "-o", sound_});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string key = test::ReadFileBytes(key_);
    const std::vector<std::string> groups = Items(key);
    ASSERT_FALSE(groups.empty());
    std::map<char, int> counts;
    for (const std::string& group : groups) {
        EXPECT_EQ(group.size(), 5U) << group;
        for (const char c : group) {
            ++counts[c];
        }
    }
    EXPECT_EQ(counts.size(), 2U) << key;
    EXPECT_GT(counts['M'], counts['K'] * 3 / 2) << key;
    EXPECT_GT(counts['K'], 0);
    // Five groups to a line, each group followed by a space.
    ASSERT_GT(key.size(), 30U);
    EXPECT_EQ(key.substr(29, 2), " \n") << key;

    const std::vector<std::int16_t> samples = test::ReadSoundFile(sound_).samples;
    EXPECT_EQ(HeardGroups(samples, {{"-.-", 'K'}, {"--", 'M'}}), groups);
    // A minute of sound, and not a group more.
    const double seconds = static_cast<double>(samples.size()) / 8000;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LT(seconds, 64.0);
}

// The lesson's sound holds its minutes and less than a group more: the lead-in and lead-out
// come once, and a rising speed keys the later groups faster.
TEST_F(PracticeTest, ALessonHoldsItsMinutesWithLeadsAndARisingSpeed) {
    // The longest group of K and M, "KKKKK ", is 64 units at 20 words per minute.
    constexpr double kLongestGroupSeconds = 64 * 0.06;
    struct Case {
        std::vector<std::string> options;
        double seconds;
    };
    const Case cases[] = {
        {{"--minutes", "1", "--lead-in", "1000", "--lead-out", "1000"}, 60},
        {{"--minutes", "2", "--lead-in", "30000", "--lead-out", "60000"}, 120},
        {{"--minutes", "5", "--qrq", "1"}, 300},
        {{"--minutes", "3", "--qrq", "1", "--lead-in", "20000", "--farnsworth", "15"}, 180},
        // Leads longer than the lesson still leave it a group.
        {{"--minutes", "1", "--lead-in", "60000", "--lead-out", "60000"}, 120},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"practice", "--koch", "2",  "--wpm", "20",
                                         "--seed",   "1",      "-o", sound_};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const test::ProcessResult result = Cli(args);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const double seconds = static_cast<double>(test::ReadSoundFile(sound_).frames) / 8000;
        EXPECT_GE(seconds, c.seconds) << c.options[1] << ' ' << c.options[2];
        EXPECT_LT(seconds, c.seconds + kLongestGroupSeconds) << c.options[1] << ' ' << c.options[2];
        EXPECT_FALSE(Items(test::ReadFileBytes(key_)).empty());
    }
}

// The answer key keyed again by the text command with the same options is the lesson's sound.
TEST_F(PracticeTest, TheKeyKeyedAgainIsTheSound) {
    const std::vector<std::vector<std::string>> cases = {
        {"--koch", "12", "-o", "l.wav"},
        {"--koch", "5", "--wpm", "18", "--farnsworth", "10", "--ramp", "5", "-o", "l.flac"},
        {"--chars", "ÄÖÜ", "--charset", "extended", "--spacing", "standard", "-o", "l.wav"},
        {"--callsigns", "--noise", "6", "--bandwidth", "400", "-o", "l.flac"},
        {"--koch", "3", "--koch-order", "E T A", "--group-size", "3", "-o", "l.ogg"},
    };
    for (std::vector<std::string> options : cases) {
        const std::string output = dir_.File(options.back());
        options.back() = output;
        std::vector<std::string> practice = {"practice", "--minutes", "1", "--seed", "4"};
        practice.insert(practice.end(), options.begin(), options.end());
        const test::ProcessResult made = Cli(practice);
        ASSERT_EQ(made.exit_code, 0) << made.err;
        const std::string again =
            dir_.File("again" + std::filesystem::path(output).extension().string());
        std::vector<std::string> text = {"text", "--seed", "4"};
        text.insert(text.end(), options.begin(), options.end() - 1);
        // The text command has no lesson options; everything else is the same.
        for (const std::string lesson_option :
             {"--koch", "--chars", "--koch-order", "--group-size"}) {
            const auto at = std::find(text.begin(), text.end(), lesson_option);
            if (at != text.end()) {
                text.erase(at, at + 2);
            }
        }
        std::erase(text, "--callsigns");
        text.insert(text.end(), {again, dir_.File("l.txt")});
        const test::ProcessResult keyed = Cli(text);
        ASSERT_EQ(keyed.exit_code, 0) << keyed.err;
        EXPECT_EQ(test::ReadSoundFile(again).samples, test::ReadSoundFile(output).samples)
            << options[0] << " " << options[1];
    }
}

TEST_F(PracticeTest, TheSameSeedGivesTheSameLessonAndAnotherAnotherOne) {
    const auto lesson = [&](const std::string& seed) {
        const test::ProcessResult result =
            Cli({"practice", "--koch", "9", "--minutes", "1", "--seed", seed, "-o", sound_});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return test::ReadFileBytes(key_) + test::ReadFileBytes(sound_);
    };
    const std::string first = lesson("1");
    EXPECT_EQ(lesson("1"), first);
    EXPECT_NE(lesson("2"), first);
}

TEST_F(PracticeTest, WordsComeFromTheListAndCallsignsHaveTheirShape) {
    const std::string list = dir_.File("words.txt");
    test::WriteFileBytes(list, "CQ TEST\nNAME  RIG\n\tANT WX\n");
    ASSERT_EQ(
        Cli({"practice", "--words", list, "--minutes", "1", "--seed", "2", "-o", sound_}).exit_code,
        0);
    const std::vector<std::string> allowed = {"CQ", "TEST", "NAME", "RIG", "ANT", "WX"};
    std::set<std::string> seen;
    for (const std::string& word : Items(test::ReadFileBytes(key_))) {
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), word), allowed.end()) << word;
        seen.insert(word);
    }
    EXPECT_EQ(seen.size(), allowed.size());

    ASSERT_EQ(
        Cli({"practice", "--callsigns", "--minutes", "2", "--seed", "3", "-o", sound_}).exit_code,
        0);
    const std::regex shape("([A-Z]{1,2}|[0-9][A-Z]|[A-Z][0-9])[0-9][A-Z]{1,3}");
    const std::vector<std::string> calls = Items(test::ReadFileBytes(key_));
    EXPECT_GT(calls.size(), 10U);
    for (const std::string& call : calls) {
        EXPECT_TRUE(std::regex_match(call, shape)) << call;
    }
}

// Inputs are looked at before an output is touched; a failure leaves the old files as they
// were and no unfinished file beside them.
TEST_F(PracticeTest, AFailureTouchesNeitherFile) {
    test::WriteFileBytes(sound_, "old sound");
    test::WriteFileBytes(key_, "old key");
    std::filesystem::create_directory(dir_.File("folder"));
    const std::string empty_list = dir_.File("empty.txt");
    test::WriteFileBytes(empty_list, " \n\n");
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    };
    const Case cases[] = {
        {{"--words", dir_.File("missing.txt")}, 1, "missing.txt: "},
        {{"--words", dir_.File("folder")}, 1, "folder: "},
        {{"--words", empty_list}, 1, "The word list holds no word."},
        {{"--koch", "42"}, 2, "41"},
        {{"--chars", "KMK"}, 2, "K comes twice"},
        {{"--chars", "Ä"}, 2, "no Morse pattern"},
        {{"--chars", ""}, 2, "no character to draw from"},
        // A key named is not told to be named.
        {{"--key", sound_}, 2, "would replace the sound file " + sound_ + "\n"},
        {{"--key", dir_.File("no/such/folder/key.txt")}, 1, ""},
        // The sound is keyed from its key's file.
        {{"--key", "-"}, 2, "--key: the answer key must go to a file, not to a device"},
        {{"--key", "/dev/full"}, 2, "--key: the answer key must go to a file, not to a device"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"practice", "--minutes", "1", "-o", sound_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::ProcessResult result = Cli(args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0] << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(test::ReadFileBytes(sound_), "old sound") << c.args[0];
        EXPECT_EQ(test::ReadFileBytes(key_), "old key") << c.args[0];
        EXPECT_EQ(dir_.Names(),
                  (std::vector<std::string>{"empty.txt", "folder", "lesson.txt", "lesson.wav"}))
            << c.args[0];
    }
    // A full disk under the sound: the key that was written first goes again.
    const test::ProcessResult full =
        Cli({"practice", "--minutes", "1", "--format", "mp3", "--key", key_, "-o", "/dev/full"});
    EXPECT_EQ(full.exit_code, 1) << full.err;
    EXPECT_EQ(test::ReadFileBytes(key_), "old key");
    EXPECT_EQ(dir_.Names().size(), 4U);
    // No key beside a device: it needs a name of its own.
    EXPECT_EQ(Cli({"practice", "--format", "mp3", "-o", "/dev/null"}).exit_code, 2);
    EXPECT_FALSE(std::filesystem::exists("/dev/null.txt"));
    // The output's own name as the key.
    EXPECT_EQ(Cli({"practice", "--format", "wav", "-o", dir_.File("lesson.txt")}).exit_code, 2);
}

// With --strict a word list is refused for its own characters, told where they stand in it,
// whichever words a lesson would draw; nothing is written.
TEST_F(PracticeTest, WithStrictAWordListIsRefusedWhereItHoldsACharacterWithoutCode) {
    const std::string list = dir_.File("words.txt");
    test::WriteFileBytes(list, "CQ DE\nTEST\n  AB<C K\n");
    const std::vector<std::string> lesson = {"practice", "--strict", "--minutes", "1",
                                             "--seed",   "1",        "-o",        sound_};
    for (const bool from_input : {false, true}) {
        std::vector<std::string> args = lesson;
        args.insert(args.end(), {"--words", from_input ? "-" : list});
        if (from_input) {
            args.insert(args.end(), {"--key", key_});
        }
        args.insert(args.begin(), TOLVEK_CLI_PATH);
        const test::ProcessResult result =
            test::RunProcess({.args = args,
                              .locale = test::kEnglishLocale,
                              .stdin_path = from_input ? list : "/dev/null"});
        EXPECT_EQ(result.exit_code, 1) << result.err;
        EXPECT_NE(result.err.find((from_input ? std::string("standard input") : list) +
                                  ": 1 character has no Morse code"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("line 3, column 5"), std::string::npos) << result.err;
        EXPECT_EQ(dir_.Names(), std::vector<std::string>{"words.txt"});
    }
}

// A key that names the sound file by another spelling is refused too, before either file
// exists: otherwise the key would be written over the finished sound.
TEST_F(PracticeTest, AKeySpelledAsTheSoundFileIsRefused) {
    std::filesystem::create_directory(dir_.File("sub"));
    const std::string folder = dir_.path().string();
    const std::vector<std::string> spellings[] = {
        {"-o", "lesson.mp3", "--key", "./lesson.mp3"},
        {"-o", "./lesson.wav", "--key", "lesson.wav"},
        {"-o", "lesson.ogg", "--key", folder + "/lesson.ogg"},
        {"-o", "sub/lesson.flac", "--key", "sub/../sub/lesson.flac"},
        {"-o", "lesson.wav", "--key", "sub/../lesson.wav"},
    };
    for (const std::vector<std::string>& spelling : spellings) {
        std::vector<std::string> args = {TOLVEK_CLI_PATH, "practice", "--minutes", "1"};
        args.insert(args.end(), spelling.begin(), spelling.end());
        const test::ProcessResult result =
            test::RunProcess({.args = args, .locale = test::kEnglishLocale, .folder = folder});
        EXPECT_EQ(result.exit_code, 2) << spelling[3] << ": " << result.err;
        EXPECT_NE(result.err.find("would replace the sound file " + spelling[1]), std::string::npos)
            << result.err;
        EXPECT_EQ(dir_.Names(), std::vector<std::string>{"sub"}) << spelling[3];
        EXPECT_TRUE(std::filesystem::is_empty(dir_.File("sub"))) << spelling[3];
    }
}

// An option that the lesson would not use is refused, and a refusal names the option given
// and the limit that holds.
TEST_F(PracticeTest, AnOptionTheLessonWouldNotUseIsRefusedAndEachRefusalNamesItsOwn) {
    const std::string list = dir_.File("words.txt");
    test::WriteFileBytes(list, "CQ DE\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--koch", "0"}, "--koch: 0 is not between 1 and 41, the characters of the Koch order"},
        {{"--koch", "42"}, "--koch: 42 is not between 1 and 41, the characters of the Koch order"},
        {{"--koch", "4", "--koch-order", "ABC"},
         "--koch: 4 is not between 1 and 3, the characters of the Koch order"},
        {{"--koch-order", "€#"},
         "--koch-order: € has no Morse pattern here (--charset extended has more)"},
        {{"--koch-order", " "}, "--koch-order: no character to draw from"},
        {{"--chars", "€#"}, "--chars: € has no Morse pattern here (--charset extended has more)"},
        {{"--words", list, "--group-size", "3"}, "--words and --group-size exclude each other"},
        {{"--words", list, "--koch-order", "AB"}, "--koch-order and --words exclude each other"},
        {{"--callsigns", "--group-size", "2"}, "--callsigns and --group-size exclude each other"},
        {{"--callsigns", "--koch-order", "AB"}, "--koch-order and --callsigns exclude each other"},
        {{"--chars", "AB", "--koch-order", "AB"}, "--koch-order and --chars exclude each other"},
        {{"--quality", "5"},
         "--quality: wav has no quality to set; --quality is for ogg, opus and mp3"},
        // Emphasis on a character the lesson never draws would change nothing.
        {{"--chars", "AB", "--emphasize", "C"},
         "--emphasize: C is not one of the lesson's characters"},
        {{"--callsigns", "--emphasize", "@"},
         "--emphasize: @ is not one of the lesson's characters"},
        {{"--contest", "cqww", "--emphasize", "Ü"},
         "--emphasize: Ü is not one of the lesson's characters"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"practice", "--minutes", "1", "-o", sound_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::ProcessResult result = Cli(args);
        EXPECT_EQ(result.exit_code, 2) << c.args[0] << ' ' << c.args[1];
        EXPECT_EQ(result.err, c.err + "\nRun with --help for more information.\n");
        EXPECT_FALSE(std::filesystem::exists(sound_)) << c.args[0];
        EXPECT_FALSE(std::filesystem::exists(key_)) << c.args[0];
    }
    for (const std::vector<std::string>& taken : {std::vector<std::string>{"--koch", "41"},
                                                  {"--chars", "AB", "--group-size", "3"},
                                                  {"--koch-order", "E T A", "--koch", "3"}}) {
        std::vector<std::string> args = {"practice", "--minutes", "1", "-o", sound_};
        args.insert(args.end(), taken.begin(), taken.end());
        EXPECT_EQ(Cli(args).exit_code, 0) << taken[0] << ' ' << taken[1];
    }
}

// Ctrl+C midway: the sound keeps what it holds, as a complete file, and the key the whole lesson.
TEST_F(PracticeTest, AStopKeepsTheSoundSoFarAndTheWholeKey) {
    test::ChildProcess child(
        {.args = {TOLVEK_CLI_PATH, "practice", "--koch", "9", "--minutes", "600", "--rate", "48000",
                  "--noise", "10", "--bandwidth", "500", "-o", sound_}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto unfinished = [&] {
        for (const std::string& name : dir_.Names()) {
            if (name.starts_with(".lesson.wav.tolvek-unfinished-") &&
                std::filesystem::file_size(dir_.File(name)) > 500'000) {
                return true;
            }
        }
        return false;
    };
    while (!(child.Catches(SIGINT) && unfinished())) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the lesson did not get going";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child.Signal(SIGINT);
    const test::ProcessResult result = child.Wait();
    EXPECT_EQ(result.exit_code, 130) << result.err;
    EXPECT_NE(result.err.find("lesson.wav"), std::string::npos) << result.err;
    const test::SoundFile sound = test::ReadSoundFile(sound_);
    EXPECT_GT(sound.frames, 250'000);
    EXPECT_LT(sound.frames, 120 * 60 * 8000);
    // Two hours of groups in the key, each of them shorter than 6 seconds.
    EXPECT_GT(Items(test::ReadFileBytes(key_)).size(), 120U * 60U / 6U);
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"lesson.txt", "lesson.wav"}));
}

}  // namespace
}  // namespace tolvek
