// A disk that fills while the job writes, as a small tmpfs gives it: the system's ENOSPC ends
// the job with its message, and the file keeps the samples that reached the disk behind a
// header that tells just those, for a Morse file and a sine file alike.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "child_job.h"
#include "fault_jobs.h"
#include "file_bytes.h"
#include "small_disk.h"
#include "synth/settings/generator_settings.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"
#include "wave_header.h"

namespace tolvek::testing {
namespace {

// Files of a few hundred kilobytes, several times the disk's room.
constexpr const char* kText = "PARIS PARIS";
constexpr std::size_t kDiskBytes = 64 * 1024;

class FullDiskTest : public ::testing::TestWithParam<JobKind> {
protected:
    test::TempDir folder_;
};

TEST_P(FullDiskTest, TheFileTellsTheSamplesThatReachedTheDisk) {
    const test::SmallDisk disk(kDiskBytes);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.refusal();
    }
    GeneratorSettings settings;
    settings.Tempo = 30;
    settings.SineSeconds = 20;
    const JobRunner job(GetParam(), folder_, kText);
    const std::string reference = folder_.File("reference.wav");
    job.Run(settings, reference);
    const std::string finished = test::ReadFileBytes(reference);

    const std::string output = disk.File("full.wav");
    const JobOutcome outcome = CatchOutcome([&] { job.Run(settings, output); });

    ASSERT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.kind, "IoError");
    EXPECT_EQ(outcome.code, ENOSPC);
    EXPECT_EQ(outcome.message, "E/A-Fehler " + std::to_string(ENOSPC));
    const std::string left = test::ReadFileBytes(output);
    ASSERT_GT(left.size(), static_cast<std::size_t>(kHeaderSize));
    ASSERT_LT(left.size(), finished.size());
    EXPECT_EQ((left.size() - kHeaderSize) % 2, 0u) << left.size();
    const auto held = static_cast<std::uint32_t>((left.size() - kHeaderSize) / 2);
    EXPECT_TRUE(test::HasHeader(left, held, static_cast<std::uint32_t>(settings.SampleRate)));
    EXPECT_EQ(left.substr(kHeaderSize), finished.substr(kHeaderSize, 2 * held));
}

INSTANTIATE_TEST_SUITE_P(AllJobs, FullDiskTest,
                         ::testing::Values(JobKind::kSine, JobKind::kString, JobKind::kText),
                         [](const auto& test) { return JobName(test.param); });

}  // namespace
}  // namespace tolvek::testing
