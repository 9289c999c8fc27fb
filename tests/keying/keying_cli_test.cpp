/*
 * Runs the command line on strings and text files and checks the WAV files, exit codes and
 * messages it gives. Most keying tests compare bytes: a run of the command line must write the
 * same file as a second run with equivalent options, or as the core called directly with the
 * expected settings and style. The fixture gives each test a temporary directory, and the runs of
 * a test share its output path, so a file must be read before the next run replaces it. Refusals
 * are checked by exit code, 2 for wrong options and 1 for a malformed text command, and by the
 * absence of an output file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;

// Standard error without the lines that tell what a text left out: the keying's tests
// compare files, the report has tests of its own.
std::string WithoutLeftOutLines(const std::string& err) {
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
        // Without a further line end, find gives npos and the minimum falls back to the size, so
        // an unfinished last line is examined too. The length end - start + 1 takes the line end
        // along; substr cuts it off at the end of the string.
        const std::size_t end = std::min(err.find('\n', start), err.size());
        const std::string line = err.substr(start, end - start + 1);
        // Just these two phrases are dropped. Whatever else the program writes to standard error
        // stays and makes Written fail.
        if (line.find(" kein Morsezeichen und wurde") == std::string::npos &&
            line.find(", die kein UTF-8 sind, wurden ") == std::string::npos) {
            kept += line;
        }
        start = end + 1;
    }
    return kept;
}

class KeyingCliTest : public ::testing::Test {
protected:
    // The file that tolvek-cli writes for args, which name the output out.wav.
    std::string Written(const std::vector<std::string>& args) {
        // Runs share this path. Without the removal, a run that wrote nothing could return the
        // bytes of the run before it, and a comparison of the two would pass.
        std::filesystem::remove(out_);
        const test::ProcessResult result = test::RunCli(args);
        // ASSERT_EQ cannot stand here, as it returns without a value. A failed run is therefore
        // recorded, and the function still goes on to read the file.
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(WithoutLeftOutLines(result.err), "");
        return ReadFileBytes(out_);
    }

    // Must stay the first member: the initializers of the two paths below call it, and members are
    // initialized in the order of their declaration.
    test::TempDir dir_;
    const std::string out_ = dir_.File("out.wav");
    const std::string text_path_ = dir_.File("text.txt");
};

// --wpm keys the unit of five times the tempo, in standard gaps unless --spacing says otherwise.
TEST_F(KeyingCliTest, WordsPerMinuteKeyTheFileOfFiveTimesTheTempo) {
    // The loop variable is a std::string, not auto, so that the comparison with "text" below
    // compares characters and not pointers.
    for (const std::string command : {"string", "text"}) {
        test::WriteFileBytes(text_path_, "PARIS CQ DE TOLVEK");
        const std::string input = command == "text" ? text_path_ : "PARIS CQ DE TOLVEK";
        // The pair 2 and 10 lies at the lower end of both options: --wpm 1 and --tempo 9 are usage
        // errors in the test of the ranges.
        for (const auto& [wpm, tempo] : {std::pair{"20", "100"}, {"2", "10"}, {"60", "300"}}) {
            EXPECT_EQ(Written({command, "--wpm", wpm, "--rate", "11025", "-o", out_, input}),
                      Written({command, "--tempo", tempo, "--spacing", "standard", "--rate",
                               "11025", "-o", out_, input}))
                << command << " --wpm " << wpm;
            // An explicit window spacing overrides the standard gaps that --wpm brings along. The
            // other side names no spacing, because the window's gaps are what --tempo keys by
            // itself.
            EXPECT_EQ(Written({command, "--wpm", wpm, "--spacing", "window", "--rate", "11025",
                               "-o", out_, input}),
                      Written({command, "--tempo", tempo, "--rate", "11025", "-o", out_, input}))
                << command << " --wpm " << wpm << " --spacing window";
        }
    }
}

// The PARIS standard: "PARIS " is 50 units, so N words per minute key N of them a minute. The
// keyed length is read from the file; --tempo keeps the window's 58 units.
TEST_F(KeyingCliTest, WordsPerMinuteKeyThatManyParisWordsAMinute) {
    constexpr std::int64_t kRate = 8000;
    constexpr int kWords = 4;
    // The space after the last word counts: it completes that word's gap to 7 units. Without it
    // the standard text would end in a letter gap of 3 units and be 4 units short of 200.
    std::string paris;
    for (int i = 0; i < kWords; ++i) {
        paris += "PARIS ";
    }
    test::WriteFileBytes(text_path_, paris);
    struct Case {
        std::vector<std::string> options;
        std::int64_t words_per_minute;
        std::int64_t units_per_word;
    };
    // The first number is the speed the options amount to, so --tempo 100 stands as 20. The last
    // two rows differ in the spacing alone, which shows that the gaps and not the speed option
    // decide between 58 and 50 units.
    const Case cases[] = {
        {{"--wpm", "20"}, 20, 50},
        {{"--wpm", "5"}, 5, 50},
        {{"--wpm", "40"}, 40, 50},
        {{"--wpm", "20", "--spacing", "standard"}, 20, 50},
        {{"--wpm", "20", "--spacing", "window"}, 20, 58},
        {{"--tempo", "100"}, 20, 58},
        {{"--tempo", "100", "--spacing", "standard"}, 20, 50},
    };
    for (const std::string command : {"string", "text"}) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {command, "-o", out_,
                                             command == "text" ? text_path_ : paris};
            // Options go right behind the subcommand, before -o and the input, as in "string --wpm
            // 20 -o out.wav TEXT".
            args.insert(args.begin() + 1, c.options.begin(), c.options.end());
            // Called for the file it leaves behind; the returned bytes are not needed. At 20 words
            // per minute a unit is 8000 * 6 / 100 = 480 samples, so four words of 50 units give
            // 96000 samples, which is 12 seconds.
            Written(args);
            // The unit of N words per minute, 1.2 / N seconds, is a whole number of samples.
            const std::int64_t unit = kRate * 6 / (5 * c.words_per_minute);
            const std::int64_t samples = test::ReadSoundFile(out_).frames;
            EXPECT_EQ(samples, kWords * c.units_per_word * unit) << command << ' ' << c.options[1];
            if (c.units_per_word == 50) {
                // Exactly the words a minute asked for.
                EXPECT_EQ(kWords * 60 * kRate, samples * c.words_per_minute) << c.options[1];
            }
        }
    }
}

// Each option reaches the core's keying style, for strings and text files alike.
TEST_F(KeyingCliTest, OptionsKeyTheCoresStyle) {
    struct Case {
        std::vector<std::string> options;
        GeneratorSettings settings;
        KeyingStyle style;
    };
    const std::string text = "Grüße <AR> 73 PARIS!";
    // Empty braces mean the defaults. --wpm goes into the style and leaves Tempo alone, while
    // --tempo sets Tempo. --wpm or --farnsworth without --spacing brings standard spacing, and
    // naming the window's spacing or charset equals leaving it out.
    const Case cases[] = {
        {{"--spacing", "standard"}, {}, {.spacing = Spacing::kStandard}},
        {{"--wpm", "18", "--farnsworth", "10"},
         {},
         {.words_per_minute = 18, .spacing = Spacing::kStandard, .farnsworth_wpm = 10}},
        {{"--tempo", "120", "--farnsworth", "5", "--spacing", "standard"},
         {.Tempo = 120},
         {.spacing = Spacing::kStandard, .farnsworth_wpm = 5}},
        {{"--ramp", "5", "--rate", "22050"}, {.SampleRate = 22050}, {.ramp_ms = 5}},
        {{"--charset", "extended"}, {}, {.charset = Charset::kExtended}},
        {{"--charset", "extended", "--encoding", "utf-8", "--wpm", "25", "--ramp", "3"},
         {},
         {.words_per_minute = 25,
          .spacing = Spacing::kStandard,
          .ramp_ms = 3,
          .charset = Charset::kExtended}},
        {{"--wpm", "25", "--spacing", "window"}, {}, {.words_per_minute = 25}},
        {{"--farnsworth", "10"}, {}, {.spacing = Spacing::kStandard, .farnsworth_wpm = 10}},
        {{"--tempo", "300", "--spacing", "window", "--charset", "window"}, {.Tempo = 300}, {}},
    };
    // Needs a path of its own: Written removes and rewrites out.wav, while this file serves both
    // comparisons of a case.
    const std::string expected = dir_.File("expected.wav");
    for (const Case& c : cases) {
        std::vector<std::string> args = {"string", "-o", out_, text};
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        RenderString(expected, text, c.settings, c.style);
        EXPECT_EQ(Written(args), ReadFileBytes(expected)) << args[1] << ' ' << args[2];

        // The text file is held against the file that RenderString made from the same characters,
        // so the two subcommands must also agree with each other.
        test::WriteFileBytes(text_path_, text);
        args = {"text", "-o", out_, text_path_};
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        EXPECT_EQ(Written(args), ReadFileBytes(expected)) << args[1] << ' ' << args[2];
    }
}

TEST_F(KeyingCliTest, Latin1TextKeysAsItsUtf8Twin) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xDFe"
    // would be read as one number too large for a char. "\xF6l" needs no split, since l is not a
    // hex digit.
    test::WriteFileBytes(text_path_,
                         "Gr\xFC\xDF"
                         "e aus K\xF6ln");
    const std::string latin1 =
        Written({"text", "--charset", "extended", "--encoding", "latin-1", "-o", out_, text_path_});
    // Replaces the Latin-1 bytes under the same name, so the Latin-1 run has to come first. The
    // runs below name no encoding and must read UTF-8.
    test::WriteFileBytes(text_path_, "Grüße aus Köln");
    EXPECT_EQ(Written({"text", "--charset", "extended", "-o", out_, text_path_}), latin1);
    EXPECT_EQ(Written({"string", "--charset", "extended", "-o", out_, "Grüße aus Köln"}), latin1);
}

TEST_F(KeyingCliTest, ContradictoryOrOutOfRangeOptionsAreUsageErrors) {
    // Many rows lie one step outside a range. A pitch of half the sample rate is refused: 4000 at
    // the default 8000 Hz, 5000 at 10000 Hz. The Farnsworth speed must stay below the character
    // speed: 21 fails against --tempo 103, which is 20.6 words per minute, and 25 against the
    // default tempo of 100, which is 20. --tempo 100 with --wpm 20 is refused although both mean
    // the same speed.
    const std::vector<std::vector<std::string>> cases = {
        {"--tempo", "100", "--wpm", "20"},
        {"--wpm", "1"},
        {"--wpm", "101"},
        {"--tempo", "9"},
        {"--tempo", "501"},
        {"--pitch", "99"},
        {"--pitch", "4000"},
        {"--pitch", "5000", "--rate", "10000"},
        {"--word-space", "51"},
        {"--word-space", "-1"},
        {"--lead-in", "60001"},
        {"--lead-out", "-5"},
        {"--qrq", "0"},
        {"--paragraph", "bt"},
        {"--paragraph", "line", "--charset", "extended"},
        {"--farnsworth", "20", "--wpm", "20"},
        {"--farnsworth", "21", "--tempo", "103"},
        {"--farnsworth", "25"},
        {"--farnsworth", "10", "--wpm", "18", "--spacing", "window"},
        {"--ramp", "21"},
        {"--ramp", "-1"},
        {"--spacing", "wide"},
        {"--charset", "german"},
        {"--encoding", "latin-1"},
        {"--charset", "extended", "--encoding", "utf-16"},
    };
    for (const auto& options : cases) {
        for (const std::string command : {"string", "text"}) {
            // The same E is the text itself for string and a file name for text.
            std::vector<std::string> args = {command, "-o", out_, "E"};
            args.insert(args.begin() + 1, options.begin(), options.end());
            const test::ProcessResult result = test::RunCli(args);
            EXPECT_EQ(result.exit_code, 2) << command << ' ' << options[0] << ' ' << options[1];
            EXPECT_NE(result.err, "") << options[0];
            // No run in this test may create the file, so one found here comes from a refused
            // command.
            EXPECT_FALSE(std::filesystem::exists(out_)) << options[0];
        }
    }
    // The sine tone knows no keying.
    EXPECT_EQ(test::RunCli({"sine", "--wpm", "20", "-o", out_}).exit_code, 2);
}

TEST_F(KeyingCliTest, StringKeysItsWordsJoinedBySingleSpaces) {
    EXPECT_EQ(Written({"string", "-o", out_, "CQ", "CQ", "DE", "TOLVEK"}),
              Written({"string", "-o", out_, "CQ CQ DE TOLVEK"}));
    // Words on both sides of an option belong to the same text, in their order.
    EXPECT_EQ(Written({"string", "CQ", "DE", "-o", out_, "TOLVEK"}),
              Written({"string", "-o", out_, "CQ DE TOLVEK"}));
}

// The practice options and the wider ranges reach the core's style and settings.
TEST_F(KeyingCliTest, PracticeOptionsKeyTheCoresStyle) {
    struct Case {
        std::vector<std::string> options;
        GeneratorSettings settings;
        KeyingStyle style;
    };
    // The bar commands, the blank line and the tab give --commands and --paragraph something to
    // act on. Rows without these options key the same characters with both switched off.
    const std::string text = "CQ |w30 CQ\n\nDE\tTOLVEK |f600 |S250 K";
    // Several rows sit on the last accepted value, next to a refused one in the test of the
    // ranges: pitch 100 and 3999, 100 words per minute, tempo 500.
    const Case cases[] = {
        {{"--pitch", "450"}, {.Pitch = 450}, {}},
        {{"--pitch", "100", "--rate", "44100"}, {.Pitch = 100, .SampleRate = 44100}, {}},
        {{"--pitch", "3999"}, {.Pitch = 3999}, {}},
        {{"--wpm", "100"}, {}, {.words_per_minute = 100, .spacing = Spacing::kStandard}},
        {{"--tempo", "500"}, {.Tempo = 500}, {}},
        {{"--word-space", "4", "--lead-in", "300", "--lead-out", "1200"},
         {},
         {.extra_word_units = 4, .lead_in_ms = 300, .lead_out_ms = 1200}},
        {{"--qrq", "2", "--wpm", "15"},
         {},
         {.words_per_minute = 15, .spacing = Spacing::kStandard, .qrq_minutes = 2}},
        {{"--charset", "extended", "--commands", "--paragraph", "bt"},
         {},
         {.charset = Charset::kExtended, .commands = true, .paragraph_bt = true}},
        {{"--commands"}, {}, {.commands = true}},
    };
    const std::string expected = dir_.File("expected.wav");
    for (const Case& c : cases) {
        std::vector<std::string> args = {"text", "-o", out_, text_path_};
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        test::WriteFileBytes(text_path_, text);
        // The two empty braces fill the places of the callbacks, which have to be given to reach
        // the style behind them.
        RenderTextFile(text_path_, expected, c.settings, {}, {}, c.style);
        EXPECT_EQ(Written(args), ReadFileBytes(expected)) << args[1] << ' ' << args[2];
    }
}

TEST_F(KeyingCliTest, AMalformedCommandIsNamedByLineAndColumnAndMakesNoFile) {
    const std::string other = dir_.File("other.txt");
    const std::string other_out = dir_.File("other.wav");
    // The bar in the second line follows "DE ", which makes it column 4 counted from 1. The x
    // right after the number is what makes the command malformed.
    test::WriteFileBytes(text_path_, "CQ CQ\nDE |w20x K\n");
    test::WriteFileBytes(other, "CQ |w25 DE");
    // The messages are compared in English, so the locale is set; runs without it answer in
    // German, as the help test expects.
    const test::ProcessResult one = test::RunCli({"text", "--commands", "-o", out_, text_path_},
                                                 {.locale = test::kEnglishLocale});
    EXPECT_EQ(one.exit_code, 1);
    EXPECT_EQ(one.err,
              "Line 2, column 4: the text command \"|w20x\" is malformed: a space, a tab or a "
              "line end must follow the number.\n");
    EXPECT_FALSE(std::filesystem::exists(out_));
    // Among several texts the malformed one is named, and the others are keyed.
    const test::ProcessResult several =
        test::RunCli({"text", "--commands", text_path_, other}, {.locale = test::kEnglishLocale});
    EXPECT_EQ(several.exit_code, 1);
    // Searching backwards from position 0 can match at the very start alone, so this tests that
    // the message begins with the path.
    EXPECT_EQ(several.err.rfind(text_path_ + ": Line 2, column 4: ", 0), 0U) << several.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.File("text.wav")));
    EXPECT_TRUE(std::filesystem::exists(other_out));
    // The string command refuses it alike, before any file.
    const test::ProcessResult string = test::RunCli(
        {"string", "--commands", "-o", out_, "CQ", "|v101", "K"}, {.locale = test::kEnglishLocale});
    EXPECT_EQ(string.exit_code, 1);
    EXPECT_EQ(string.err,
              "Line 1, column 4: the text command \"|v101\" is malformed: the number must lie "
              "from 0 to 100.\n");
    EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(KeyingCliTest, HelpExplainsEveryOption) {
    for (const std::string command : {"string", "text"}) {
        const test::ProcessResult result = test::RunCli({command, "--help"});
        EXPECT_EQ(result.exit_code, 0);
        for (const std::string option :
             {"--wpm", "--spacing", "--farnsworth", "--ramp", "--charset", "--encoding",
              "--paragraph", "--commands", "--word-space", "--lead-in", "--lead-out", "--qrq"}) {
            // The space after the name keeps a longer option with the same beginning from passing
            // for this one.
            EXPECT_NE(result.out.find(option + " "), std::string::npos) << command << option;
        }
        EXPECT_NE(result.out.find("--tempo ZAHL=100"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("Buchstaben pro Minute, 10 bis 500"), std::string::npos);
    }
}

}  // namespace
}  // namespace tolvek
