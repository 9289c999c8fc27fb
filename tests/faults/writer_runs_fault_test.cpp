// Long runs of samples and silence that the writer sends past its buffer fail as every
// other write does: at the call that hits the full disk or the size limit, with the
// system's code, every byte before the limit in the file and nothing more written after.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "child_job.h"
#include "file_bytes.h"
#include "temp_dir.h"
#include "wave/io_error.h"
#include "wave/wave_writer.h"

namespace tolvek::testing {
namespace {

constexpr std::int64_t kBufferWords = WaveWriter::kBufferSize / 2;

enum class RunKind { kSamples, kSilence };

void PrintTo(RunKind kind, std::ostream* out) {
    *out << (kind == RunKind::kSamples ? "Samples" : "Silence");
}

// A run of three buffers and a part: samples that count up from 1, or silence.
void WriteLongRun(WaveWriter& writer, RunKind kind) {
    constexpr std::int64_t kWords = 3 * kBufferWords + 100;
    if (kind == RunKind::kSilence) {
        writer.WriteSilence(kWords);
        return;
    }
    std::vector<std::int16_t> samples(kWords);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(i + 1);
    }
    writer.WriteSamples(samples);
}

class WriterRunsFaultTest : public ::testing::TestWithParam<RunKind> {
protected:
    test::TempDir folder_;
};

TEST_P(WriterRunsFaultTest, FullDiskFailsTheRunItselfAndEveryWriteAfterIt) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full is not available for writing here";
    }
    WaveWriter writer;
    writer.CreateOutput("/dev/full");
    writer.WriteByte(1);
    try {
        WriteLongRun(writer, GetParam());
        FAIL() << "the run went to a full disk without an error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
    }
    EXPECT_THROW(WriteLongRun(writer, GetParam()), IoError);
}

TEST_P(WriterRunsFaultTest, SizeLimitInsideTheRunKeepsEveryByteBeforeIt) {
    const RunKind kind = GetParam();
    const std::string reference = folder_.File("reference.wav");
    {
        WaveWriter writer;
        writer.CreateOutput(reference);
        writer.WriteHeader(kProvisionalCount, 8000);
        WriteLongRun(writer, kind);
        writer.CloseOutput();
    }
    // Past the first buffer and at an odd byte, so that the kernel cuts a word in two.
    constexpr rlim_t kLimit = WaveWriter::kBufferSize + 70001;
    std::string expected = test::ReadFileBytes(reference);
    ASSERT_GT(expected.size(), kLimit);
    expected.resize(kLimit);

    const std::string output = folder_.File("limited.wav");
    const JobOutcome outcome = RunJobInChild([] { LimitFileSize(kLimit); },
                                             [&] {
                                                 WaveWriter writer;
                                                 writer.CreateOutput(output);
                                                 writer.WriteHeader(kProvisionalCount, 8000);
                                                 WriteLongRun(writer, kind);
                                             });
    ASSERT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.kind, "IoError");
    EXPECT_EQ(outcome.code, EFBIG);
    EXPECT_EQ(test::ReadFileBytes(output), expected);
}

INSTANTIATE_TEST_SUITE_P(BothRuns, WriterRunsFaultTest,
                         ::testing::Values(RunKind::kSamples, RunKind::kSilence),
                         [](const auto& test) { return ::testing::PrintToString(test.param); });

}  // namespace
}  // namespace tolvek::testing
