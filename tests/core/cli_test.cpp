/*
 * Runs the command line program as a child process and holds its files, messages and exit codes
 * against the core jobs called directly in this process. Many of the tests go through a table of
 * argument lists, run each one and compare the written bytes with a reference rendered from the
 * matching GeneratorSettings. Exit code 0 stands for success, 1 for a job that failed and 2 for
 * arguments that were refused. Two tests watch the child while it runs: one counts its threads
 * under /proc, the other reads its progress bar through a pseudo-terminal.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"
#include "wave_header.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;

class CliTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so no files carry over from one test to the
    // next. dir_ has to stay declared before text_path_, whose initializer uses it.
    test::TempDir dir_;
    const std::string text_path_ = dir_.File("brief.txt");
};

TEST_F(CliTest, CommandsWriteTheFilesOfTheCoreJobs) {
    test::WriteFileBytes(text_path_, "CQ CQ DE TOLVEK\r\nE\xC3\xA4");
    const std::string expected = dir_.File("expected.wav");
    // The string case gives this rate as 11025, the text case as " 0x2B11": 2 * 4096 + 11 * 256 +
    // 17 = 11025. So a leading space and a hexadecimal number are accepted.
    const GeneratorSettings changed{
        .Tempo = 60, .Pitch = 700, .SampleRate = 11025, .Amplitude = AmplitudeFromVolume(50)};
    // No SampleRate is set here although the command passes $1F40, which is 8000, so the bytes
    // agree only while 8000 is the default rate.
    const GeneratorSettings sine{
        .Pitch = 1000, .Amplitude = AmplitudeFromVolume(100), .SineSeconds = 2};
    // written is the path where the command must have put its file, and core_job renders the same
    // sound into expected. The text case without -o must write brief.wav, named after brief.txt
    // and in the same folder.
    struct Case {
        std::vector<std::string> args;
        std::string written;
        std::function<void()> core_job;
    };
    const Case cases[] = {
        {{"string", "-o", dir_.File("a.wav"), "CALL"},
         dir_.File("a.wav"),
         [&] { RenderString(expected, "CALL", GeneratorSettings{}); }},
        {{"string", "--tempo", "60", "--pitch", "700", "--volume", "50", "--rate", "11025", "-o",
          dir_.File("b.wav"), "cq de tolvek"},
         dir_.File("b.wav"),
         [&] { RenderString(expected, "cq de tolvek", changed); }},
        {{"sine", "--seconds", "2", "--pitch", "1000", "--volume", "100", "--rate", "$1F40", "-o",
          dir_.File("c.wav")},
         dir_.File("c.wav"),
         [&] { RenderSineTone(expected, sine, [] {}); }},
        {{"sine", "-o", dir_.File("d.wav")},
         dir_.File("d.wav"),
         [&] { RenderSineTone(expected, GeneratorSettings{}, [] {}); }},
        {{"text", "--tempo", "60", "--pitch", "700", "--volume", "50", "--rate", " 0x2B11",
          text_path_},
         dir_.File("brief.wav"),
         [&] {
             RenderTextFile(
                 text_path_, expected, changed, [] {}, [](std::int32_t) {});
         }},
        {{"text", "-o", dir_.File("e.wav"), text_path_},
         dir_.File("e.wav"),
         [&] {
             RenderTextFile(
                 text_path_, expected, GeneratorSettings{}, [] {}, [](std::int32_t) {});
         }},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = test::RunCli(c.args);
        // Each core_job overwrites the one shared reference file, so it has to run before the
        // comparison in the same round.
        c.core_job();
        EXPECT_EQ(result.exit_code, 0) << c.args[0] << ' ' << c.written;
        // The window's charset leaves the "ä" out, and says so.
        EXPECT_EQ(result.err, c.args[0] == "text"
                                  ? text_path_ +
                                        ": 1 Zeichen hat kein Morsezeichen und wurde "
                                        "weggelassen: ä (1×, Zeile 2, Spalte 2)\n"
                                  : "")
            << c.written;
        EXPECT_EQ(result.out, "") << c.written;
        EXPECT_EQ(ReadFileBytes(c.written), ReadFileBytes(expected)) << c.written;
    }
}

// The window's slider goes from 500 to 2500 Hz at any sample rate, also where the tone aliases;
// the command line takes every such setting and writes the window's bytes, with a note.
TEST_F(CliTest, EveryPitchOfTheWindowIsTakenAtAnyRateWithTheWindowsBytes) {
    test::WriteFileBytes(text_path_, "CQ E");
    const std::string expected = dir_.File("expected.wav");
    const std::string out = dir_.File("out.wav");
    struct Case {
        std::int32_t pitch;
        std::int32_t rate;
    };
    // The pairs lie on both sides of the limit and right on it: 2500 at 5000 is exactly half the
    // rate, 2500 at 4999 just above half, and 1234 at 2469 just below.
    const Case cases[] = {{2069, 7},    {801, 1000},  {500, 1},     {500, 1000},  {2500, 5000},
                          {2500, 4999}, {1234, 2468}, {1234, 2469}, {2500, 44100}};
    for (const Case& c : cases) {
        const std::string pitch = std::to_string(c.pitch);
        const std::string rate = std::to_string(c.rate);
        const GeneratorSettings settings{.Pitch = c.pitch, .SampleRate = c.rate, .SineSeconds = 1};
        // Exactly half the rate already counts as aliasing: 2 * 1234 >= 2468 brings the note,
        // while 2 * 1234 = 2468 is below 2469 and leaves stderr empty.
        const bool aliases = 2 * c.pitch >= c.rate;
        const std::string note = "Note: the pitch of " + pitch +
                                 " Hz is not below half the sample rate of " + rate +
                                 " Hz, so the tone sounds at another frequency, as in the "
                                 "window.\n";
        struct Job {
            std::vector<std::string> args;
            std::function<void()> core_job;
        };
        const Job jobs[] = {
            {{"string", "--pitch", pitch, "--rate", rate, "-o", out, "CQ E"},
             [&] { RenderString(expected, "CQ E", settings); }},
            {{"text", "--pitch", pitch, "--rate", rate, "-o", out, text_path_},
             [&] {
                 RenderTextFile(
                     text_path_, expected, settings, [] {}, [](std::int32_t) {});
             }},
            {{"sine", "--seconds", "1", "--pitch", pitch, "--rate", rate, "-o", out},
             [&] { RenderSineTone(expected, settings, [] {}); }},
        };
        for (const Job& job : jobs) {
            // All jobs write to the same path; without the removal, a run that wrote nothing could
            // pass on the bytes of the run before.
            std::filesystem::remove(out);
            const test::ProcessResult result =
                test::RunCli(job.args, {.locale = test::kEnglishLocale});
            job.core_job();
            EXPECT_EQ(result.exit_code, 0) << job.args[0] << ' ' << pitch << " Hz at " << rate;
            EXPECT_EQ(result.err, aliases ? note : "") << pitch << " Hz at " << rate;
            EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(expected)) << job.args[0] << ' ' << pitch;
        }
    }
    // Outside the window's range a pitch must stay below half the rate.
    for (const auto& [pitch, rate] :
         {std::pair{"2501", "5000"}, {"499", "998"}, {"4000", "8000"}}) {
        // Twice the pitch is 5002 against 5000, 998 against 998 and 8000 against 8000. None is
        // below the rate, and as these pitches are outside 500 to 2500, the run is refused instead
        // of getting a note.
        const test::ProcessResult result =
            test::RunCli({"string", "--pitch", pitch, "--rate", rate, "-o", out, "E"});
        EXPECT_EQ(result.exit_code, 2) << pitch << " Hz at " << rate;
    }
    // 2501 is just as far outside the window's range, but 2 * 2501 = 5002 is below 5003, so it is
    // taken.
    EXPECT_EQ(
        test::RunCli({"string", "--pitch", "2501", "--rate", "5003", "-o", out, "E"}).exit_code, 0);
}

TEST_F(CliTest, AFailedJobExitsWith1AndTheTextOfTheErrorBox) {
    test::WriteFileBytes(text_path_, "E");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // These runs name no locale and expect the German texts. On Linux every write to /dev/full
    // fails for lack of space, which gives the error of a full disk without filling one.
    const Case cases[] = {
        {{"string", "-o", dir_.File("missing/a.wav"), "E"},
         "Der Ordner „" + dir_.File("missing") + "“ existiert nicht.\n"},
        {{"sine", "--seconds", "1", "-o", "/dev/full"}, "/dev/full: Zu wenig Speicherplatz.\n"},
        {{"text", dir_.File("none.txt")}, dir_.File("none.txt") + ": Datei nicht gefunden.\n"},
        {{"text", "-o", text_path_, text_path_},
         "Die Wave-Datei darf nicht die Textdatei selbst überschreiben:\n„" + text_path_ + "“.\n"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = test::RunCli(c.args);
        EXPECT_EQ(result.exit_code, 1) << c.err;
        EXPECT_EQ(result.err, c.err);
    }
    // A missing input gets no file at all.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("none.wav")));
    // The last case names the text file as its own output. Its one byte must still be there, so
    // the job has to refuse before it opens the output for writing.
    EXPECT_EQ(ReadFileBytes(text_path_), "E");
}

TEST_F(CliTest, AUsageErrorExitsWith2AndWritesNothing) {
    test::WriteFileBytes(text_path_, "E");
    const std::string out = dir_.File("out.wav");
    // The pitches 4000 and 11025 are refused because each is exactly half the rate in use, 8000 by
    // default and 22050 as given. The rate "8000 " fails on its trailing space, although a leading
    // space is accepted. Bad settings are refused even where the command has little use for them,
    // such as a tempo for sine.
    const std::vector<std::string> cases[] = {
        {},
        {"morse", "-o", out, "E"},
        {"string", "E"},
        {"string", "-o", out},
        {"string", "--tempo", "9", "-o", out, "E"},
        {"string", "--tempo", "501", "-o", out, "E"},
        {"string", "--pitch", "99", "-o", out, "E"},
        {"string", "--pitch", "4000", "-o", out, "E"},
        {"sine", "--pitch", "11025", "--rate", "22050", "-o", out},
        {"string", "--volume", "-1", "-o", out, "E"},
        {"string", "--volume", "101", "-o", out, "E"},
        {"string", "--rate", "abc", "-o", out, "E"},
        {"string", "--rate", "8000 ", "-o", out, "E"},
        {"string", "--rate", "0", "-o", out, "E"},
        {"string", "--rate", "-8000", "-o", out, "E"},
        {"string", "--rate", "400000000", "-o", out, "E"},
        {"text", "--rate", "0", "-o", out, text_path_},
        {"sine", "--seconds", "0", "-o", out},
        {"sine", "--seconds", "101", "-o", out},
        {"sine", "--seconds", "100", "--rate", "30000000", "-o", out},
        {"sine", "--tempo", "abc", "-o", out},
        // A run plays or writes.
        {"string", "--play", "-o", out, "E"},
        {"sine", "--play", "-o", out},
        {"text", "--play", "-o", out, text_path_},
        {"practice", "--play", "-o", out},
        {"play", "-o", out},
        // A run that plays writes no file: the options of files are said to mean nothing.
        {"string", "--play", "--format", "mp3", "E"},
        {"string", "--play", "--title", "CQ", "E"},
        {"text", "--play", "--chapter", "KAPITEL", text_path_},
        {"text", "--play", "--no-progress", text_path_},
        {"practice"},
    };
    for (const std::vector<std::string>& args : cases) {
        const test::ProcessResult result = test::RunCli(args);
        std::string joined;
        for (const std::string& arg : args) {
            joined += arg + ' ';
        }
        EXPECT_EQ(result.exit_code, 2) << joined;
        EXPECT_NE(result.err, "") << joined;
        // The file is not removed between the cases, as each of them must leave it unwritten; once
        // one case creates it, the cases after it fail here too.
        EXPECT_FALSE(std::filesystem::exists(out)) << joined;
    }
}

// What the command line reader took for no option is named in the order given, also where it
// leaves the command's argument missing; a name that begins with - is told how to pass it.
TEST_F(CliTest, ArgumentsNotUnderstoodAreNamedInTheirOrder) {
    const std::string out = dir_.File("out.wav");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The 2 after --foo is listed as well, since an unknown option gives no sign that it takes a
    // value. The hint about -- comes only where the command's own argument is left missing: --bar
    // next to the text E gets none, -E without another text does. With both -x.txt and -y left
    // over, it names the first.
    const Case cases[] = {
        {{"practice", "--jobs", "1", "--foo", "2", "-o", out}, "Not understood: --foo 2\n"},
        {{"sine", "--foo", "2", "--bar", "3", "-o", out}, "Not understood: --foo 2 --bar 3\n"},
        {{"string", "--bar", "-o", out, "E"}, "Not understood: --bar\n"},
        {{"text", "-x.txt"},
         "Not understood: -x.txt\nNo option is named -x.txt; to give it as INPUT, put -- before "
         "it: -- -x.txt\n"},
        {{"text", "-o", out, "-x.txt", "-y"},
         "Not understood: -x.txt -y\nNo option is named -x.txt; to give it as INPUT, put -- "
         "before it: -- -x.txt\n"},
        {{"string", "-o", out, "-E"},
         "Not understood: -E\nNo option is named -E; to give it as TEXT, put -- before it: -- "
         "-E\n"},
        {{"text"}, "INPUT is missing.\n"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = test::RunCli(c.args, {.locale = test::kEnglishLocale});
        EXPECT_EQ(result.exit_code, 2) << c.err;
        EXPECT_EQ(result.err, c.err + "Run with --help for more information.\n");
        EXPECT_FALSE(std::filesystem::exists(out)) << c.err;
    }
    // As the hint says.
    test::WriteFileBytes(dir_.File("-x.txt"), "E");
    // The program runs inside the temporary folder so that the file can be given by its bare name;
    // a full path would begin with / and never look like an option.
    const test::ProcessResult dashed = test::RunProcess(
        {.args = {TOLVEK_CLI_PATH, "text", "--", "-x.txt"}, .folder = dir_.path().string()});
    EXPECT_EQ(dashed.exit_code, 0) << dashed.err;
    EXPECT_TRUE(std::filesystem::exists(dir_.File("-x.wav")));
    // Everything after -- is taken literally, so the hyphen belongs to the text: the bytes must
    // equal those of "-E", rendered into a file of its own so that out stays untouched.
    EXPECT_EQ(test::RunCli({"string", "-o", out, "--", "-E"}).exit_code, 0);
    EXPECT_EQ(ReadFileBytes(out), [&] {
        RenderString(dir_.File("e.wav"), "-E", GeneratorSettings{});
        return ReadFileBytes(dir_.File("e.wav"));
    }());
}

// Whether the task whose /proc folder is task is still a working thread: one the program has
// joined lingers there while the kernel ends it, marked as exiting (PF_EXITING in the flags,
// the ninth field of its stat).
bool WorkingThread(const std::filesystem::path& task) {
    constexpr unsigned long kExiting = 0x4;
    std::ifstream stat(task / "stat");
    std::string line;
    // The second field is the thread's name in parentheses, which may itself hold spaces and
    // parentheses. Splitting after the last ") " is therefore the reliable way to reach field 3.
    if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos) {
        return false;  // gone meanwhile
    }
    std::istringstream fields(line.substr(line.rfind(") ") + 2));
    std::string skipped;
    // Reads away fields 3 to 8, so that the next one read is field 9, the flags.
    for (int field = 3; field < 9; ++field) {
        fields >> skipped;
    }
    unsigned long flags = 0;
    // If the flags can't be read, the task counts as not working rather than as an error.
    return static_cast<bool>(fields >> flags) && (flags & kExiting) == 0;
}

// The most working threads a process had at once, looked at until it ends.
std::pair<test::ProcessResult, std::size_t> RunCountingThreads(const test::Command& command) {
    test::ChildProcess child(command);
    const std::string tasks = "/proc/" + std::to_string(child.pid()) + "/task";
    std::size_t most = 0;
    for (;;) {
        // A timeout of zero only asks whether the child has ended, so the loop looks at the
        // threads again and again without a pause. The result is taken from the same call that
        // sees the end.
        if (std::optional<test::ProcessResult> result =
                child.WaitFor(std::chrono::milliseconds(0))) {
            return {*result, most};
        }
        // The process may end between the question above and the listing. With an error code the
        // iterator stops instead of throwing, and the next round finds the result.
        std::error_code gone;
        std::size_t threads = 0;
        for (std::filesystem::directory_iterator it(tasks, gone), end; !gone && it != end;
             it.increment(gone)) {
            threads += WorkingThread(it->path()) ? 1 : 0;
        }
        most = std::max(most, threads);
    }
}

// Every command takes --jobs and keeps to it: an MP3 file in segments is encoded by the
// keyer's thread, the file's feeding thread and one thread for each of the N encoders at most,
// and its bytes are the same whatever N.
TEST_F(CliTest, EveryCommandTakesJobsAndKeepsToThem) {
    // That is 2400 characters; the inputs are long because a run that ends quickly could slip
    // through between two looks at its threads.
    std::string paris;
    for (int i = 0; i < 400; ++i) {
        paris += "PARIS ";
    }
    test::WriteFileBytes(text_path_, paris);
    const std::vector<std::string> commands[] = {
        {"string", paris},
        {"text", text_path_},
        {"practice", "--minutes", "20", "--seed", "1"},
        {"sine", "--seconds", "100"},
    };
    // A poll may miss a short run's threads, but not every run's: the count sees threads.
    std::size_t most_seen = 0;
    for (const std::vector<std::string>& command : commands) {
        std::string first;
        for (const int jobs : {1, 2}) {
            const std::string out = dir_.File("out" + std::to_string(jobs) + ".mp3");
            std::vector<std::string> args = {TOLVEK_CLI_PATH,      command[0], "--jobs",
                                             std::to_string(jobs), "-o",       out};
            args.insert(args.end(), command.begin() + 1, command.end());
            const auto [result, threads] = RunCountingThreads({.args = args});
            ASSERT_EQ(result.exit_code, 0) << command[0] << ": " << result.err;
            // The 2 stands for the keyer's thread and the feeding thread, so the limit is 3 with
            // --jobs 1 and 4 with --jobs 2. A poll can miss threads but not invent them, which is
            // why only an upper limit is checked for each run.
            EXPECT_LE(threads, static_cast<std::size_t>(jobs) + 2) << command[0] << ' ' << jobs;
            most_seen = std::max(most_seen, threads);
            // The run with --jobs 1 comes first and sets the bytes that the run with --jobs 2 must
            // repeat.
            if (first.empty()) {
                first = ReadFileBytes(out);
            } else {
                EXPECT_EQ(ReadFileBytes(out), first) << command[0] << " --jobs " << jobs;
            }
        }
    }
    EXPECT_GE(most_seen, 2U);
}

// A WAV file's size limit is told only for a WAV file; an encoded tone hears of its rates.
TEST_F(CliTest, TheWaveSizeLimitIsToldOnlyForAWaveFile) {
    // 100 seconds at this rate are 3,000,000,000 samples, more than a WAV file can hold. Only the
    // ending of the output name differs between the two runs, so it alone decides which message
    // comes.
    const std::vector<std::string> tone = {"sine", "--seconds", "100", "--rate", "30000000"};
    std::vector<std::string> wav = tone;
    wav.insert(wav.end(), {"-o", dir_.File("ton.wav")});
    EXPECT_NE(test::RunCli(wav).err.find("Die Wave-Datei würde größer als 4 GB werden"),
              std::string::npos);
    std::vector<std::string> mp3 = tone;
    mp3.insert(mp3.end(), {"-o", dir_.File("ton.mp3")});
    const test::ProcessResult encoded = test::RunCli(mp3, {.locale = test::kEnglishLocale});
    EXPECT_EQ(encoded.exit_code, 2);
    EXPECT_EQ(encoded.err.find("Wave-Datei"), std::string::npos) << encoded.err;
    EXPECT_NE(encoded.err.find("mp3 takes only the sample rates"), std::string::npos);
}

TEST_F(CliTest, VersionAndHelp) {
    const test::ProcessResult version =
        test::RunCli({"--version"}, {.locale = test::kEnglishLocale});
    EXPECT_EQ(version.exit_code, 0);
    // regex_match must cover the whole output, so text before the name or a fifth line fails the
    // test as well.
    EXPECT_TRUE(std::regex_match(
        version.out, std::regex(R"(tolvek-cli \d+\.\d+\.\d+\nLicense GPLv3\+: [^\n]*\n)"
                                R"(This is free software[^\n]*\nThere is NO WARRANTY[^\n]*\n)")))
        << version.out;

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"text", "--help"}}) {
        const test::ProcessResult help = test::RunCli(args, {.locale = test::kEnglishLocale});
        EXPECT_EQ(help.exit_code, 0) << args[0];
        EXPECT_NE(help.out.find("Usage"), std::string::npos) << help.out;
    }
    const std::string help = test::RunCli({"--help"}, {.locale = test::kEnglishLocale}).out;
    for (const char* command : {"string", "sine", "text"}) {
        EXPECT_NE(help.find(command), std::string::npos) << command;
    }
}

TEST_F(CliTest, TheProgressBarOnlyWhenAskedForOrOnATerminal) {
    // Four bytes make each step of the progress 25 %, so the first and the last step can be looked
    // for by number. Stderr is captured here and is no terminal, which is why the bar stays away
    // unless --progress asks for it.
    test::WriteFileBytes(text_path_, "EEEE");
    EXPECT_EQ(test::RunCli({"text", text_path_}).err, "");
    EXPECT_EQ(test::RunCli({"text", "--no-progress", text_path_}).err, "");
    const std::string forced = test::RunCli({"text", "--progress", text_path_}).err;
    EXPECT_NE(forced.find(" 25 %"), std::string::npos) << forced;
    EXPECT_NE(forced.find("100 %"), std::string::npos) << forced;
}

// The percentages that a progress bar drew, in order.
std::vector<int> DrawnPercentages(const std::string& output) {
    // Takes only a number that follows the closing bracket of the bar, as in "] 25 %", so other
    // digits in the terminal's output are not mistaken for progress.
    const std::regex drawn(R"(\] +(\d+) %)");
    std::vector<int> percentages;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), drawn);
         it != std::sregex_iterator(); ++it) {
        percentages.push_back(std::stoi((*it)[1]));
    }
    return percentages;
}

TEST_F(CliTest, TheProgressBarMovesOnATerminal) {
    // 300 characters are three for each percent, enough for the bar to pass through every value.
    test::WriteFileBytes(text_path_, std::string(300, 'E'));
    int terminal = -1;
    // The child gets the pseudo-terminal as its stdin, stdout and stderr, so the program finds a
    // terminal there without being given --progress; the parent reads the other end.
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        GTEST_SKIP() << "no pseudo-terminal to be had here";
    }
    // The child is a copy of the whole test process. If execl fails, _exit ends it at once without
    // running destructors, so the copy neither goes on with the tests nor deletes the temporary
    // folder.
    if (pid == 0) {
        ::execl(TOLVEK_CLI_PATH, TOLVEK_CLI_PATH, "text", "--rate", "400", text_path_.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string output;
    char chunk[4096];
    // On Linux the read fails once the child has closed its end, so any result of 0 or less ends
    // the loop. The reading has to come before waitpid: with nobody emptying the terminal, its
    // buffer could fill up and the child would never exit.
    for (ssize_t got; (got = ::read(terminal, chunk, sizeof chunk)) > 0;) {
        output.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(terminal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    const std::vector<int> percentages = DrawnPercentages(output);
    // Stops the test here, because front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(percentages.empty()) << output;
    EXPECT_LE(percentages.front(), 1);
    EXPECT_EQ(percentages.back(), 100);
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    // Rising order alone would also let through a bar that jumps from 0 to 100; more than 50
    // different values show that it was drawn along the way.
    EXPECT_GT(std::set<int>(percentages.begin(), percentages.end()).size(), 50U);
}

}  // namespace
}  // namespace tolvek
