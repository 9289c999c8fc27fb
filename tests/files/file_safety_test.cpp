// The command line's files under failure: inputs are looked at before any output, an output
// replaces the old file only when complete, and each failure is named for what failed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOldBytes = "the file that was there before";

const std::vector<std::string> kFormats = {"wav", "flac", "ogg", "opus", "mp3"};

// One failing run: the input and output it is given, what it must say and exit with.
struct Row {
    const char* name;
    int exit_code;
    // Builds the run in folder; returns its arguments and the message it must print.
    std::vector<std::string> (*args)(const test::TempDir& folder, const std::string& extension,
                                     std::string& message);
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

std::string Output(const test::TempDir& folder, const std::string& extension) {
    return folder.File("out." + extension);
}

// How a sentence names the file of a format.
std::string FileOfFormat(const std::string& extension) {
    if (extension == "wav") {
        return "Wave-Datei";  // the window's own words
    }
    const std::string title = extension == "ogg"    ? "Ogg"
                              : extension == "opus" ? "Opus"
                              : extension == "mp3"  ? "MP3"
                                                    : "FLAC";
    return title + "-Datei";
}

const Row kRows[] = {
    {"MissingInput", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         message = f.File("fehlt.txt") + ": Datei nicht gefunden.\n";
         return std::vector<std::string>{"text", "-o", Output(f, e), f.File("fehlt.txt")};
     }},
    {"InputIsAFolder", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         fs::create_directory(f.File("ordner.txt"));
         message = f.File("ordner.txt") + ": Ist ein Ordner, keine Textdatei.\n";
         return std::vector<std::string>{"text", "-o", Output(f, e), f.File("ordner.txt")};
     }},
    {"InputIsAPipe", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         EXPECT_EQ(::mkfifo(f.File("rohr.txt").c_str(), 0600), 0);
         message = f.File("rohr.txt") +
                   ": Ist keine gewöhnliche Datei und kann nicht als Text gelesen werden.\n";
         return std::vector<std::string>{"text", "-o", Output(f, e), f.File("rohr.txt")};
     }},
    {"OutputFolderMissing", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         message = "Der Ordner „" + f.File("nirgends") + "“ existiert nicht.\n";
         return std::vector<std::string>{"string", "-o", f.File("nirgends/out." + e), "E"};
     }},
    {"OutputIsAFolder", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         fs::create_directory(f.File("ordner." + e));
         message = "„" + f.File("ordner." + e) +
                   "“ ist ein Ordner und kann nicht überschrieben "
                   "werden.\n";
         return std::vector<std::string>{"string", "-o", f.File("ordner." + e), "E"};
     }},
    {"FullDisk", 1,
     [](const test::TempDir& /*f*/, const std::string& e, std::string& message) {
         message = "/dev/full: Zu wenig Speicherplatz.\n";
         return std::vector<std::string>{"string", "--format", e, "-o", "/dev/full", "PARIS"};
     }},
    {"TwoInputsOntoOneOutput", 2,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         fs::create_directory(f.File("sub"));
         test::WriteFileBytes(f.File("a.txt"), "E");
         test::WriteFileBytes(f.File("sub/a.txt"), "T");
         message = f.File("a.txt") + " and " + f.File("sub/a.txt") + " would both write " +
                   f.File("out/a." + e);
         fs::create_directory(f.File("out"));
         return std::vector<std::string>{
             "text",          "--format",         e, "--output-dir", f.File("out"),
             f.File("a.txt"), f.File("sub/a.txt")};
     }},
    {"InputNamedAsAPart", 2,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         test::WriteFileBytes(f.File("x.txt"), "K E\nK T\n");
         test::WriteFileBytes(f.File("x-02." + e), "the second part's name");
         message = f.File("x-02." + e) + " has the name of a part that " + f.File("x.txt");
         return std::vector<std::string>{"text",          "--chapter",        "K", "--format", e,
                                         f.File("x.txt"), f.File("x-02." + e)};
     }},
    // The old file is the text: its refusal names the format it would have been written in.
    {"OutputIsTheTextItself", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         message = "Die " + FileOfFormat(e) + " darf nicht die Textdatei selbst überschreiben:\n„" +
                   Output(f, e) + "“.\n";
         return std::vector<std::string>{"text", "-o", Output(f, e), Output(f, e)};
     }},
    {"PartsFolderMissing", 1,
     [](const test::TempDir& f, const std::string& e, std::string& message) {
         test::WriteFileBytes(f.File("buch.txt"), "K E\nK T\n");
         message = "Der Ordner „" + f.File("nirgends") + "“ existiert nicht.\n";
         return std::vector<std::string>{"text",
                                         "--chapter",
                                         "K",
                                         "--format",
                                         e,
                                         "-o",
                                         f.File("nirgends/b." + e),
                                         f.File("buch.txt")};
     }},
    {"EmptyOutputName", 2,
     [](const test::TempDir& /*f*/, const std::string& /*e*/, std::string& message) {
         message = "the name is empty";
         return std::vector<std::string>{"string", "-o", "", "E"};
     }},
};

// The files of the folder that a run left, but for those the test made.
std::vector<std::string> Leftovers(const test::TempDir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find("tolvek-unfinished") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// Waits until the run's unfinished file exists and holds at least bytes.
// A job of 40 minutes of sound that takes seconds in every format, so that it is still at work
// when a signal comes: E at 10 letters a minute, under a band's noise.
std::vector<std::string> LongJob(const std::string& output) {
    std::string text;
    for (int k = 0; k < 300; ++k) {
        text += "E ";
    }
    return {TOLVEK_CLI_PATH, "string", "--noise", "10",   "--tempo", "10",
            "--rate",        "48000",  "-o",      output, text};
}

void WaitForUnfinished(const test::TempDir& folder, std::uintmax_t bytes = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            std::error_code ignored;
            const std::uintmax_t size = fs::file_size(entry.path(), ignored);
            if (entry.path().filename().string().find("tolvek-unfinished") != std::string::npos &&
                size != static_cast<std::uintmax_t>(-1) && size >= bytes) {
                return;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no unfinished file grew";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class FileSafetyTest : public ::testing::TestWithParam<std::tuple<Row, std::string>> {};

TEST_P(FileSafetyTest, AFailingRunSaysWhatFailedAndLeavesTheOldFile) {
    const auto& [row, extension] = GetParam();
    const test::TempDir folder;
    std::string message;
    const std::vector<std::string> args = row.args(folder, extension, message);
    const std::string old_file = Output(folder, extension);
    test::WriteFileBytes(old_file, kOldBytes);
    std::vector<std::string> command = args;
    command.insert(command.begin(), TOLVEK_CLI_PATH);
    // The usage errors are asserted in English, the job failures in the window's German.
    const test::ProcessResult result = test::RunProcess(
        {.args = command,
         .locale = row.exit_code == 2 ? test::kEnglishLocale : test::kGermanLocale});
    EXPECT_EQ(result.exit_code, row.exit_code);
    if (row.exit_code == 2) {
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    } else {
        EXPECT_EQ(result.err, message);
    }
    EXPECT_EQ(test::ReadFileBytes(old_file), kOldBytes);
    EXPECT_TRUE(Leftovers(folder).empty());
    EXPECT_FALSE(fs::exists(folder.File("nirgends")));
    EXPECT_FALSE(fs::exists(folder.File("out/a." + std::string(extension))));
}

INSTANTIATE_TEST_SUITE_P(Rows, FileSafetyTest,
                         ::testing::Combine(::testing::ValuesIn(kRows),
                                            ::testing::ValuesIn(kFormats)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    std::get<1>(test.param);
                         });

// After SIGKILL the target is the old file, and what is left is named as unfinished, hidden
// from the globs of the outputs.
TEST(FileSafetyKillTest, AKilledJobLeavesTheOldFileAndANamedUnfinishedOne) {
    for (const std::string& extension : kFormats) {
        const test::TempDir folder;
        const std::string output = Output(folder, extension);
        test::WriteFileBytes(output, kOldBytes);
        test::ChildProcess child({.args = LongJob(output)});
        WaitForUnfinished(folder);
        child.Signal(SIGKILL);
        child.Wait();
        EXPECT_EQ(test::ReadFileBytes(output), kOldBytes) << extension;
        const std::vector<std::string> left = Leftovers(folder);
        ASSERT_EQ(left.size(), 1U) << extension;
        EXPECT_TRUE(left[0].starts_with(".out." + extension + ".tolvek-unfinished-")) << left[0];
        EXPECT_EQ(left[0].size(), (".out." + extension + ".tolvek-unfinished-").size() + 6);
    }
}

// /dev/stdout is the descriptor the program was given: written through, never replaced by a
// renamed file; a WAV or FLAC file, which rewrites its header, is refused on a pipe.
TEST(FileSafetyStreamTest, StandardOutputIsWrittenThroughAndAPipeTakesNoWave) {
    const test::TempDir folder;
    test::WriteFileBytes(folder.File("a.txt"), "PARIS");
    const std::string log = folder.File("log.mp3");
    const test::ProcessResult into_file = test::RunProcess(
        {.args = {"/bin/sh", "-c",
                  std::string("exec \"$0\" text -o /dev/stdout --format mp3 \"$1\" > \"$2\""),
                  TOLVEK_CLI_PATH, folder.File("a.txt"), log}});
    EXPECT_EQ(into_file.exit_code, 0) << into_file.err;
    EXPECT_GT(test::ReadSoundFile(log).samples.size(), 0U);
    EXPECT_TRUE(Leftovers(folder).empty());
    for (const std::string format : {"wav", "flac"}) {
        const test::ProcessResult piped =
            test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "-o", "/dev/stdout", "--format",
                                       format, folder.File("a.txt")}});
        EXPECT_EQ(piped.exit_code, 1) << format;
        EXPECT_EQ(piped.err,
                  "„/dev/stdout“ ist eine Pipe: WAV und FLAC schreiben ihren Kopf am Ende neu, "
                  "was eine Pipe nicht kann; Ogg, Opus und MP3 gehen.\n")
            << format;
        EXPECT_TRUE(piped.out.empty()) << format;
    }
}

// Standard input beyond what is held in memory goes to TMPDIR; a missing one, or a file in
// its place, is named as such, not as a file name that is not valid.
TEST(FileSafetyStreamTest, StandardInputWithoutItsTemporaryFolderIsNamed) {
    const test::TempDir folder;
    test::WriteFileBytes(folder.File("gross.txt"), std::string((std::size_t{17} << 20), '#'));
    const struct {
        std::string tmpdir;
        std::string problem;
    } cases[] = {
        {folder.File("fehlt"), "Der Ordner existiert nicht"},
        {folder.File("gross.txt"), "Das ist kein Ordner"},
    };
    for (const auto& c : cases) {
        const test::ProcessResult result =
            test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "-o", Output(folder, "wav"), "-"},
                              .environment = {{"TMPDIR", c.tmpdir}},
                              .stdin_path = folder.File("gross.txt")});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err,
                  "Die Standardeingabe ließ sich nicht im Ordner für Zwischendateien „" + c.tmpdir +
                      "“ (TMPDIR, sonst /tmp) ablegen: " + c.problem + ".\n");
        EXPECT_FALSE(fs::exists(Output(folder, "wav")));
    }
}

// The output's folder is looked at before any work on its text: before standard input is
// read to its end, before the parts are counted. The test holds the pipe open until the run
// has ended.
TEST(FileSafetyStreamTest, AMissingOutputFolderIsToldBeforeStandardInputIsRead) {
    const test::TempDir folder;
    const std::string pipe = folder.File("eingabe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--chapter", "K"}}) {
        std::vector<std::string> args = {TOLVEK_CLI_PATH, "text", "--format",
                                         "mp3",           "-o",   folder.File("nirgends/b.mp3")};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("-");
        // Opened for reading and writing, the pipe's open does not wait for the child's.
        const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, "K E\n", 4), 4);
        test::ChildProcess child({.args = args, .stdin_path = pipe});
        // A run that reads on: the pipe's end lets it go on, after a minute, to fail the test.
        const std::optional<test::ProcessResult> ended = child.WaitFor(std::chrono::minutes(1));
        ::close(writer);
        EXPECT_TRUE(ended.has_value()) << "the run read standard input first";
        const test::ProcessResult result = ended ? *ended : child.Wait();
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "Der Ordner „" + folder.File("nirgends") + "“ existiert nicht.\n");
    }
}

// A signal that comes while the output waits for a pipe's reader is a stop like any other.
TEST(FileSafetyStreamTest, AStopWhileWaitingForAPipesReaderIsAStop) {
    const test::TempDir folder;
    test::WriteFileBytes(folder.File("a.txt"), "PARIS");
    const std::string pipe = folder.File("rohr.mp3");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    test::ChildProcess child({.args = {TOLVEK_CLI_PATH, "text", "-o", pipe, folder.File("a.txt")}});
    // The kernel tells the call the child waits in: the pipe's open (openat, 257 on x86-64),
    // the same call seen again a while later, unlike the short opens before it.
    const std::string syscall = "/proc/" + std::to_string(child.pid()) + "/syscall";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (std::string seen;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string now = test::ReadFileBytes(syscall);
        if ((now.starts_with("257 ") && now == seen) ||
            std::chrono::steady_clock::now() > deadline) {
            break;
        }
        seen = now;
    }
    ASSERT_TRUE(child.Catches(SIGTERM));
    child.Signal(SIGTERM);
    const test::ProcessResult result = child.Wait();
    EXPECT_EQ(result.exit_code, 128 + SIGTERM);
    EXPECT_TRUE(result.err.starts_with("Abgebrochen")) << result.err;
}

// SIGINT and SIGTERM end a job cleanly: its file, finished for what it holds, replaces the old
// one, and nothing unfinished stays.
TEST(FileSafetyStopTest, AStoppedJobReplacesTheOldFileWithWhatItHolds) {
    for (const std::string& extension : kFormats) {
        for (const int signal_number : {SIGINT, SIGTERM}) {
            const test::TempDir folder;
            const std::string output = Output(folder, extension);
            test::WriteFileBytes(output, kOldBytes);
            test::ChildProcess child({.args = LongJob(output)});
            WaitForUnfinished(folder, 8192);
            while (!child.Catches(signal_number)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            child.Signal(signal_number);
            EXPECT_EQ(child.Wait().exit_code, 128 + signal_number) << extension;
            EXPECT_TRUE(Leftovers(folder).empty()) << extension;
            const test::SoundFile sound = test::ReadSoundFile(output);
            EXPECT_GT(sound.samples.size(), 0U) << extension;
            EXPECT_LT(sound.samples.size(), 100U * 48000) << extension;
        }
    }
}

// A file-size limit met mid-job (RLIMIT_FSIZE, which holds for root too) is named, and the old
// file stays.
TEST(FileSafetySizeLimitTest, ALimitMetMidJobLeavesTheOldFile) {
    for (const std::string& extension : kFormats) {
        const test::TempDir folder;
        const std::string output = Output(folder, extension);
        test::WriteFileBytes(output, kOldBytes);
        const test::ProcessResult result = test::RunProcess(
            {.args = {TOLVEK_CLI_PATH, "sine", "--seconds", "100", "--rate", "48000", "-o", output},
             .in_child = [] {
                 const rlimit limit{.rlim_cur = 16384, .rlim_max = 16384};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
             }});
        EXPECT_EQ(result.exit_code, 1) << extension;
        EXPECT_EQ(result.err, output +
                                  ": Die Datei wird größer, als das Dateisystem oder die Grenze "
                                  "der Dateigröße erlaubt.\n")
            << extension;
        EXPECT_EQ(test::ReadFileBytes(output), kOldBytes) << extension;
        EXPECT_TRUE(Leftovers(folder).empty()) << extension;
    }
}

// An output's hidden unfinished name stays within the longest name the folder takes when the
// output's own name is about that long: it is cut short, still hidden and marked.
TEST(FileSafetyNameTest, AnOutputNameNearTheLongestAllowedIsWritten) {
    for (const std::size_t length : {229U, 230U, 240U, 255U}) {
        for (const std::string extension : {"wav", "mp3"}) {
            const test::TempDir folder;
            const std::string name =
                std::string(length - extension.size() - 1, 'a') + "." + extension;
            const test::ProcessResult result = test::RunProcess(
                {.args = {TOLVEK_CLI_PATH, "string", "-o", folder.File(name), "E"}});
            EXPECT_EQ(result.exit_code, 0) << length << ": " << result.err;
            EXPECT_GT(test::ReadSoundFile(folder.File(name)).frames, 0) << length;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{name}) << length;
        }
    }
    const test::TempDir folder;
    const std::string name = std::string(251, 'a') + ".wav";
    test::ChildProcess child({.args = LongJob(folder.File(name))});
    WaitForUnfinished(folder);
    child.Signal(SIGKILL);
    child.Wait();
    const std::vector<std::string> left = Leftovers(folder);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].size(), 255U);
    EXPECT_TRUE(left[0].starts_with(".aaa")) << left[0];
    EXPECT_NE(left[0].find(".tolvek-unfinished-"), std::string::npos) << left[0];
}

// A lesson's failure names the file it concerns: the key, written first, or the sound.
TEST(FileSafetyNameTest, ALessonsFailureNamesItsFile) {
    const test::TempDir folder;
    const std::string sound = folder.File("lektion.wav");
    const std::string key = folder.File("lektion.txt");
    const auto limit = [] {
        const rlimit small{.rlim_cur = 2048, .rlim_max = 2048};
        ::setrlimit(RLIMIT_FSIZE, &small);
    };
    const struct {
        std::string minutes;
        std::string tempo;
        std::string named;
    } cases[] = {
        {"5", "500", key},  // a key of 2500 letters and more
        {"1", "100", sound},
    };
    for (const auto& c : cases) {
        const test::ProcessResult result =
            test::RunProcess({.args = {TOLVEK_CLI_PATH, "practice", "--minutes", c.minutes,
                                       "--tempo", c.tempo, "-o", sound},
                              .in_child = limit});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, c.named +
                                  ": Die Datei wird größer, als das Dateisystem oder die Grenze "
                                  "der Dateigröße erlaubt.\n");
        EXPECT_TRUE(folder.Names().empty());
    }
}

// A part that fails fails the run with the part's name, whether it fails while it is keyed or
// while it finishes beside the keying of the next one; what it began is removed.
TEST(FileSafetySizeLimitTest, APartThatMeetsTheLimitFailsTheRunWithItsName) {
    std::string long_chapter = "#";
    for (int k = 0; k < 12; ++k) {
        long_chapter += "PARIS ";
    }
    for (const std::string extension : {"flac", "ogg", "mp3"}) {
        for (const std::string jobs : {"1", "2", "4"}) {
            const test::TempDir folder;
            test::WriteFileBytes(folder.File("buch.txt"), "E\n" + long_chapter + "\n#T\n");
            const test::ProcessResult result =
                test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "--chapter", "#", "--jobs",
                                           jobs, "--format", extension, folder.File("buch.txt")},
                                  .in_child = [] {
                                      const rlimit limit{.rlim_cur = 16384, .rlim_max = 16384};
                                      ::setrlimit(RLIMIT_FSIZE, &limit);
                                  }});
            EXPECT_EQ(result.exit_code, 1) << extension << " with " << jobs << " jobs";
            EXPECT_EQ(result.err, folder.File("buch.txt") +
                                      ": 2 Zeichen haben kein Morsezeichen und wurden "
                                      "weggelassen: # (2×, zuerst in Zeile 2, Spalte 1)\n" +
                                      folder.File("buch-02." + extension) +
                                      ": Die Datei wird größer, als das Dateisystem oder die "
                                      "Grenze der Dateigröße erlaubt.\n")
                << extension << " with " << jobs << " jobs";
            EXPECT_TRUE(fs::exists(folder.File("buch-01." + extension)));
            EXPECT_FALSE(fs::exists(folder.File("buch-02." + extension)));
            EXPECT_TRUE(Leftovers(folder).empty()) << extension << " with " << jobs << " jobs";
        }
    }
}

}  // namespace
}  // namespace tolvek
