#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cli/files/replacing_output.h"
#include "cli/process/stop_signal.h"
#include "file_bytes.h"
#include "synth/jobs/job_output.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// A job finishes its file on the way out of a stop and of the size limit alike; only the stop
// ends it cleanly enough to replace what was there.
TEST(ReplacingOutput, AFileFinishedOnTheWayOutOfAFailureLeavesTheOldOne) {
    const test::TempDir dir;
    const std::string path = dir.File("buch.wav");
    const auto run = [&](const auto& failure, JobEnding ending) {
        test::WriteFileBytes(path, "old");
        cli::ReplacingOutput output(
            path, [](const std::string& p) { return std::make_unique<WaveOutput>(p); });
        output.Begin(8000, std::nullopt).WriteSilence(10);
        try {
            throw failure;
        } catch (const FileFinishingError&) {
            output.Finish(10, 8000, ending);
        }
        return test::ReadFileBytes(path);
    };
    EXPECT_EQ(run(WaveTooLargeError(), JobEnding::kFailed), "old");
    EXPECT_EQ(run(cli::StopError(2), JobEnding::kStopped).size(), 44U + 20U);
    EXPECT_EQ(dir.Names().size(), 1U);  // no unfinished file left
}

}  // namespace
}  // namespace tolvek
