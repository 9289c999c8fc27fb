// A file-size limit makes the kernel fail the write that passes it, at a byte of the test's
// choosing: inside the header, right after it, in the middle of a sample, and after the
// writer's first full buffer has gone out. The half sample before the limit is cut off.

#include <gtest/gtest.h>

#include <cerrno>
#include <tuple>

#include "child_job.h"
#include "fault_jobs.h"
#include "file_bytes.h"
#include "synth/settings/generator_settings.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"
#include "wave_header.h"

namespace tolvek::testing {
namespace {

// Files of a few hundred kilobytes: larger than the writer's buffer.
constexpr const char* kText = "PARIS PARIS";

GeneratorSettings LongJobSettings() {
    GeneratorSettings settings;
    settings.Tempo = 30;
    settings.SineSeconds = 20;
    return settings;
}

// The bytes a job leaves when its writes stop at limit: the whole samples that reached the
// file behind the header that tells just them, at the rate of the job (a header cut short
// where the limit falls inside it), for a Morse file and a sine file alike.
std::string ExpectedLeftover(const std::string& finished, const GeneratorSettings& settings,
                             std::size_t limit) {
    if (limit < kHeaderSize) {
        return test::ExpectedHeader(0, settings.SampleRate).substr(0, limit);
    }
    const std::size_t held = (limit - kHeaderSize) / 2;
    return test::ExpectedHeader(static_cast<std::uint32_t>(held), settings.SampleRate) +
           finished.substr(kHeaderSize, 2 * held);
}

class FileSizeLimitTest : public ::testing::TestWithParam<std::tuple<JobKind, rlim_t>> {
protected:
    test::TempDir folder_;
};

TEST_P(FileSizeLimitTest, JobStopsWithTheSystemErrorAndItsFileTellsTheSamplesItHolds) {
    const auto [kind, limit] = GetParam();
    const GeneratorSettings settings = LongJobSettings();
    const JobRunner job(kind, folder_, kText);
    const std::string reference = folder_.File("reference.wav");
    job.Run(settings, reference);
    const std::string finished = test::ReadFileBytes(reference);
    ASSERT_GT(finished.size(), limit);

    const std::string output = folder_.File("limited.wav");
    const JobOutcome outcome = RunJobInChild([limit = limit] { LimitFileSize(limit); },
                                             [&] { job.Run(settings, output); });

    ASSERT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.kind, "IoError");
    EXPECT_EQ(outcome.code, EFBIG);
    EXPECT_EQ(outcome.message, "E/A-Fehler " + std::to_string(EFBIG));
    EXPECT_EQ(test::ReadFileBytes(output), ExpectedLeftover(finished, settings, limit));
}

INSTANTIATE_TEST_SUITE_P(
    AllJobs, FileSizeLimitTest,
    ::testing::Combine(::testing::Values(JobKind::kSine, JobKind::kString, JobKind::kText),
                       ::testing::Values(rlim_t{20}, rlim_t{44}, rlim_t{1001}, rlim_t{300001})),
    [](const auto& test) {
        return JobName(std::get<0>(test.param)) + "At" + std::to_string(std::get<1>(test.param));
    });

}  // namespace
}  // namespace tolvek::testing
