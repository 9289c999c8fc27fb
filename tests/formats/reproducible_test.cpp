// The same options give the same bytes in every format: the Ogg streams' serial numbers come
// from the run, not from the clock, and the parts of one text are streams of their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;

const std::vector<std::string> kFormats = {"wav", "flac", "ogg", "opus", "mp3"};

// The serial number of the stream the file's first Ogg page belongs to (RFC 3533).
std::uint32_t FirstSerial(const std::string& bytes) {
    EXPECT_TRUE(bytes.starts_with("OggS"));
    std::uint32_t serial = 0;
    for (int k = 3; k >= 0; --k) {
        serial = (serial << 8) | static_cast<std::uint8_t>(bytes.at(14 + k));
    }
    return serial;
}

TEST(ReproducibleTest, TheSameOptionsGiveTheSameBytesInEveryFormat) {
    const test::TempDir folder;
    for (const std::string& format : kFormats) {
        std::vector<std::string> runs;
        for (const std::string name : {"first", "second"}) {
            const std::string path = folder.File(name + "." + format);
            const test::ProcessResult result =
                test::RunCli({"string", "--rate", "48000", "-o", path, "CQ DE TOLVEK"});
            ASSERT_EQ(result.exit_code, 0) << result.err;
            runs.push_back(ReadFileBytes(path));
        }
        EXPECT_TRUE(runs[0] == runs[1]) << format;
        // What a pipe gets is the same stream (but for MP3, whose header waits for the end).
        if (format == "ogg" || format == "opus") {
            const test::ProcessResult piped =
                test::RunCli({"string", "--rate", "48000", "--format", format, "-o", "/dev/stdout",
                              "CQ DE TOLVEK"});
            ASSERT_EQ(piped.exit_code, 0) << piped.err;
            EXPECT_TRUE(piped.out == runs[0]) << format;
        }
    }
}

// Each part of a text is a stream of its own, so that the parts played one after another as
// one chained Ogg stream stay apart; a second run makes the same parts again.
TEST(ReproducibleTest, ThePartsOfOneTextAreStreamsOfTheirOwn) {
    const test::TempDir folder;
    test::WriteFileBytes(folder.File("buch.txt"), "K E\nK T\nK EE\n");
    ASSERT_EQ(test::RunCli({"text", "--chapter", "K", folder.File("buch.txt")}).exit_code, 0);
    for (const std::string format : {"ogg", "opus"}) {
        std::vector<std::string> first_run;
        for (int run = 0; run < 2; ++run) {
            const test::ProcessResult result = test::RunCli(
                {"text", "--chapter", "K", "--format", format, folder.File("buch.txt")});
            ASSERT_EQ(result.exit_code, 0) << result.err;
            std::vector<std::string> parts;
            for (const std::string number : {"01", "02", "03"}) {
                const std::string path = folder.File("buch-" + number + "." + format);
                parts.push_back(ReadFileBytes(path));
                // The checksums made anew hold: a page that failed its own would be skipped.
                EXPECT_EQ(
                    test::ReadSoundFile(path).samples.size(),
                    test::ReadSoundFile(folder.File("buch-" + number + ".wav")).samples.size())
                    << path;
            }
            EXPECT_NE(FirstSerial(parts[0]), FirstSerial(parts[1])) << format;
            EXPECT_NE(FirstSerial(parts[1]), FirstSerial(parts[2])) << format;
            EXPECT_NE(FirstSerial(parts[0]), FirstSerial(parts[2])) << format;
            if (run == 0) {
                first_run = parts;
            } else {
                EXPECT_TRUE(parts == first_run) << format;
            }
        }
    }
}

}  // namespace
}  // namespace tolvek
