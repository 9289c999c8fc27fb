#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadSoundFile;

constexpr int kRate = 48000;

// The size of the file being written for output: it grows under its unfinished name beside
// the output until the job ends; none while there is no such file.
std::optional<std::uintmax_t> UnfinishedSize(const std::string& output) {
    const std::filesystem::path target(output);
    const std::string prefix = "." + target.filename().string() + ".tolvek-unfinished-";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ignored)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            std::error_code gone;
            const std::uintmax_t size = std::filesystem::file_size(entry.path(), gone);
            if (!gone) {
                return size;
            }
        }
    }
    return std::nullopt;
}

class StopTest : public ::testing::Test {
protected:
    StopTest() {
        std::string text;
        while (text.size() < 200'000) {
            text += "PARIS CQ DE TOLVEK ";
        }
        test::WriteFileBytes(text_path_, text);
    }

    // Starts tolvek-cli, waits until it takes the signal and has reached output (its unfinished
    // file has grown past min_bytes, or output is finished already), stops it with the signal
    // and returns its exit code and stderr.
    test::ProcessResult StopMidway(std::vector<std::string> args, const std::string& output,
                                   int signal_number, std::uintmax_t min_bytes = 200'000) {
        args.insert(args.begin(), TOLVEK_CLI_PATH);
        test::ChildProcess child({.args = args});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // One look at the unfinished file per round, as one that appears between two looks is
        // still small; and a finished output counts, as a part of a book can be written out in
        // less time than a round takes on a busy machine.
        const auto reached = [&] {
            const std::optional<std::uintmax_t> size = UnfinishedSize(output);
            return (size && *size >= min_bytes) || std::filesystem::exists(output);
        };
        while (!(child.Catches(signal_number) && reached())) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the job did not get going";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        child.Signal(signal_number);
        return child.Wait();
    }

    test::TempDir dir_;
    const std::string text_path_ = dir_.File("buch.txt");
};

// The seconds that the stop message reports for path.
double ReportedSeconds(const std::string& err, const std::string& path) {
    std::smatch match;
    const std::regex message("Abgebrochen: (.*) enthält die ersten ([0-9]+),([0-9]) Sekunden\\.\n");
    if (!std::regex_match(err, match, message) || match[1] != path) {
        ADD_FAILURE() << "no stop message for " << path << ": " << err;
        return -1;
    }
    return std::stod(match[2].str() + "." + match[3].str());
}

// A finished WAV file of n samples that libsndfile reads; n, or 0 after a failure.
std::uint32_t FinishedWave(const std::string& path) {
    const std::uintmax_t size = std::filesystem::file_size(path);
    const auto n = static_cast<std::uint32_t>((size - 44) / 2);
    EXPECT_TRUE(test::IsWaveFile(path, n, kRate));
    return n;
}

TEST_F(StopTest, ATextJobStoppedByASignalLeavesAWaveOfWhatItKeyed) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        // A file of its own per signal, so that the wait never sees the last run's file.
        const std::string output = dir_.File("buch-" + std::to_string(signal_number) + ".wav");
        const test::ProcessResult result =
            StopMidway({"text", "--rate", std::to_string(kRate), "-o", output, text_path_}, output,
                       signal_number);
        EXPECT_EQ(result.exit_code, 128 + signal_number);
        const std::uint32_t n = FinishedWave(output);
        EXPECT_GT(n, 100'000U);
        EXPECT_NEAR(ReportedSeconds(result.err, output), static_cast<double>(n) / kRate, 0.05);
    }
}

// The stop signals a thread of pid blocks, from /proc, thread by thread; the first is the
// main thread's.
std::vector<std::uint64_t> BlockedSignals(pid_t pid) {
    std::vector<std::pair<long, std::uint64_t>> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0) {
                threads.emplace_back(std::stol(task.path().filename().string()),
                                     std::stoull(line.substr(7), nullptr, 16));
            }
        }
    }
    std::sort(threads.begin(), threads.end());
    std::vector<std::uint64_t> masks;
    for (const auto& [tid, mask] : threads) {
        masks.push_back(mask);
    }
    return masks;
}

// On the air the band's signals are made on threads of their own: they leave Ctrl+C and its
// kin to the keyer's thread, and a stop still ends the run with a WAV of what it keyed.
TEST_F(StopTest, AJobOnTheAirLeavesTheStopToTheKeyersThread) {
    const std::string output = dir_.File("band.wav");
    test::ChildProcess child({.args = {TOLVEK_CLI_PATH, "text", "--rate", std::to_string(kRate),
                                       "--noise", "6", "--bandwidth", "500", "--crashes", "30",
                                       "--qrm", "2", "--seed", "1", "-o", output, text_path_}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(child.Catches(SIGINT) && UnfinishedSize(output).value_or(0) >= 200'000)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job did not get going";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::vector<std::uint64_t> masks = BlockedSignals(child.pid());
    ASSERT_GE(masks.size(), 2U) << "no thread beside the keyer's";
    const auto blocks = [](std::uint64_t mask, int signal_number) {
        return ((mask >> (signal_number - 1)) & 1U) != 0;
    };
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_FALSE(blocks(masks.front(), signal_number)) << signal_number;
        for (std::size_t i = 1; i < masks.size(); ++i) {
            EXPECT_TRUE(blocks(masks[i], signal_number)) << "thread " << i << ", " << signal_number;
        }
    }
    child.Signal(SIGINT);
    const test::ProcessResult result = child.Wait();
    EXPECT_EQ(result.exit_code, 128 + SIGINT);
    const std::uint32_t n = FinishedWave(output);
    EXPECT_GT(n, 100'000U);
    EXPECT_NEAR(ReportedSeconds(result.err, output), static_cast<double>(n) / kRate, 0.05);
}

// A lesson stopped while its sound is keyed keeps the sound keyed so far and its whole key,
// and says so.
TEST_F(StopTest, AStoppedLessonTellsItsKeyHoldsTheWholeLesson) {
    const std::string output = dir_.File("lektion.wav");
    const std::string key = dir_.File("lektion.txt");
    const test::ProcessResult result = StopMidway({"practice", "--rate", std::to_string(kRate),
                                                   "--minutes", "600", "--seed", "1", "-o", output},
                                                  output, SIGINT);
    EXPECT_EQ(result.exit_code, 128 + SIGINT);
    const std::string told = "Die Lösungsdatei " + key + " enthält die ganze Lektion.\n";
    ASSERT_TRUE(result.err.ends_with(told)) << result.err;
    const std::uint32_t n = FinishedWave(output);
    EXPECT_NEAR(ReportedSeconds(result.err.substr(0, result.err.size() - told.size()), output),
                static_cast<double>(n) / kRate, 0.05);
    // The whole lesson, as the same lesson keyed to its end has it.
    const std::string whole = dir_.File("ganz.txt");
    ASSERT_EQ(test::RunCli({"practice", "--rate", std::to_string(kRate), "--minutes", "600",
                            "--seed", "1", "--format", "wav", "-o", "/dev/null", "--key", whole})
                  .exit_code,
              0);
    EXPECT_EQ(test::ReadFileBytes(key), test::ReadFileBytes(whole));
}

TEST_F(StopTest, AnMp3JobStoppedByASignalEndsItsStream) {
    const std::string output = dir_.File("buch.mp3");
    const test::ProcessResult result =
        StopMidway({"text", "--rate", std::to_string(kRate), "-o", output, text_path_}, output,
                   SIGINT, 20'000);
    EXPECT_EQ(result.exit_code, 128 + SIGINT);
    const test::SoundFile decoded = ReadSoundFile(output);
    EXPECT_EQ(decoded.format, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    EXPECT_EQ(decoded.rate, kRate);
    const double seconds = ReportedSeconds(result.err, output);
    EXPECT_GT(seconds, 1.0);
    // Everything keyed is in the file, give or take the encoder's frames.
    EXPECT_NEAR(static_cast<double>(decoded.frames) / kRate, seconds, 0.2);
}

TEST_F(StopTest, ASineToneStoppedByASignalGetsTheHeaderOfItsSamples) {
    const std::string output = dir_.File("ton.wav");
    const test::ProcessResult result = StopMidway(
        {"sine", "--seconds", "100", "--rate", "1000000", "-o", output}, output, SIGTERM);
    EXPECT_EQ(result.exit_code, 128 + SIGTERM);
    const std::uintmax_t size = std::filesystem::file_size(output);
    ASSERT_LT(size, 44 + 2 * 100'000'000ULL) << "the tone ran to its end";
    const auto n = static_cast<std::uint32_t>((size - 44) / 2);
    EXPECT_TRUE(test::IsWaveFile(output, n, 1'000'000));
    EXPECT_NEAR(ReportedSeconds(result.err, output), n / 1e6, 0.05);
}

TEST_F(StopTest, AStringJobStopsAtTheNextCharacter) {
    std::string text;
    while (text.size() < 60'000) {
        text += "PARIS ";
    }
    const std::string output = dir_.File("zeichen.wav");
    const test::ProcessResult result =
        StopMidway({"string", "--rate", std::to_string(kRate), "-o", output, text}, output, SIGHUP);
    EXPECT_EQ(result.exit_code, 128 + SIGHUP);
    const std::uint32_t n = FinishedWave(output);
    EXPECT_NEAR(ReportedSeconds(result.err, output), static_cast<double>(n) / kRate, 0.05);
}

TEST_F(StopTest, AStopWhileStandardInputIsStillOpenEndsAtOnce) {
    const std::string fifo = dir_.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing, so that the child's open returns and its read waits.
    const int writer = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    test::ChildProcess child(
        {.args = {TOLVEK_CLI_PATH, "text", "-o", dir_.File("ein.wav"), "-"}, .stdin_path = fifo});
    while (!child.Catches(SIGINT)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child.Signal(SIGINT);
    const test::ProcessResult result = child.Wait();
    EXPECT_EQ(result.exit_code, 128 + SIGINT);
    EXPECT_EQ(result.err, "Abgebrochen.\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("ein.wav")));
    ::close(writer);
}

// The samples of a finished part: a WAV file's by its size, an encoded one's as decoded.
std::int64_t FinishedPart(const std::string& path) {
    if (path.ends_with(".wav")) {
        return FinishedWave(path);
    }
    const test::SoundFile decoded = ReadSoundFile(path);
    EXPECT_EQ(decoded.rate, kRate) << path;
    return decoded.frames;
}

TEST_F(StopTest, ASplitJobStoppedByASignalKeepsItsPartsAndEndsTheOneItIsOn) {
    struct Row {
        const char* format;
        const char* jobs;
        std::uintmax_t min_bytes;  // of the third part before the stop
    };
    for (const Row& row :
         {Row{"wav", "1", 200'000}, Row{"wav", "2", 200'000}, Row{"flac", "3", 200'000}}) {
        const std::string stem = std::string("teile-") + row.format + "-" + row.jobs;
        const auto part = [&](int number) {
            char name[64];
            std::snprintf(name, sizeof name, "%s-%02d.%s", stem.c_str(), number, row.format);
            return dir_.File(name);
        };
        const test::ProcessResult result =
            StopMidway({"text", "--rate", std::to_string(kRate), "--split-minutes", "1", "--jobs",
                        row.jobs, "-o", dir_.File(stem + "." + row.format), text_path_},
                       part(3), SIGINT, row.min_bytes);
        EXPECT_EQ(result.exit_code, 128 + SIGINT) << row.format << row.jobs;
        // The job may have gone on to later parts before the signal came: every part before
        // the last holds its minute, the last what it had when stopped, and the message names
        // it. Parts still encoding beside the keyer are finished too.
        int last = 0;
        while (std::filesystem::exists(part(last + 1))) {
            ++last;
        }
        ASSERT_GE(last, 3) << row.format << row.jobs;
        for (int number = 1; number < last; ++number) {
            EXPECT_GE(FinishedPart(part(number)), 60 * kRate) << part(number);
        }
        const std::int64_t n = FinishedPart(part(last));
        EXPECT_NEAR(ReportedSeconds(result.err, part(last)), static_cast<double>(n) / kRate, 0.05);
        for (int number = 1; number <= last + 1; ++number) {
            EXPECT_EQ(UnfinishedSize(part(number)), std::nullopt) << number;
        }
    }
}

TEST_F(StopTest, AStopDuringSeveralInputsEndsTheRunAtTheTextItIsOn) {
    std::string words;
    for (int k = 0; k < 20; ++k) {
        words += "PARIS ";
    }
    const std::string first = dir_.File("kurz.txt");
    test::WriteFileBytes(first, words);
    const std::string third = dir_.File("danach.txt");
    test::WriteFileBytes(third, words);
    // With two jobs the first text's file may still be encoding when the stop comes: it is
    // finished all the same.
    for (const auto& [format, jobs, tolerance] :
         {std::tuple{"wav", "1", 0.05}, std::tuple{"mp3", "2", 0.2}}) {
        const std::string out = dir_.File(std::string("aus-") + format);
        std::filesystem::create_directory(out);
        const std::string second = out + "/buch." + format;
        const test::ProcessResult result =
            StopMidway({"text", "--rate", std::to_string(kRate), "--jobs", jobs, "--format", format,
                        "--output-dir", out, first, text_path_, third},
                       second, SIGTERM, 200'000);
        EXPECT_EQ(result.exit_code, 128 + SIGTERM) << format;
        EXPECT_GT(FinishedPart(out + "/kurz." + format), 20 * kRate) << format;
        const std::int64_t n = FinishedPart(second);
        EXPECT_NEAR(ReportedSeconds(result.err, second), static_cast<double>(n) / kRate, tolerance);
        EXPECT_FALSE(std::filesystem::exists(out + "/danach." + format)) << format;
    }
}

}  // namespace
}  // namespace tolvek
