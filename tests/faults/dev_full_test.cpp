// A full disk, as /dev/full gives it: the first write that reaches the device fails with
// the system's ENOSPC, whether it comes with the samples or only with the header.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "fault_jobs.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "temp_dir.h"

namespace tolvek::testing {
namespace {

constexpr const char* kFullDevice = "/dev/full";

// The text reaches the string and text jobs only. A sine case still has its empty text written to
// a file, but the job never looks at it.
struct FullDiskCase {
    const char* name;
    JobKind kind;
    const char* text;
    std::int32_t seconds;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.name;
}

class DevFullTest : public ::testing::TestWithParam<FullDiskCase> {
protected:
    // A skip raised in SetUp also keeps the test body from running, so no job starts where the
    // device cannot be written.
    void SetUp() override {
        if (::access(kFullDevice, W_OK) != 0) {
            GTEST_SKIP() << kFullDevice << " is not available for writing here";
        }
    }
    test::TempDir folder_;
};

TEST_P(DevFullTest, JobRaisesTheSystemsFullDiskError) {
    const FullDiskCase& c = GetParam();
    // The text file goes into the temporary folder, so the runner's own preparation does not touch
    // the full device.
    const JobRunner job(c.kind, folder_, c.text);
    GeneratorSettings settings;
    settings.SineSeconds = c.seconds;
    // Only IoError is caught here. An exception of another type leaves the body and gtest counts
    // it as a failure.
    try {
        job.Run(settings, kFullDevice);
        FAIL() << "the job finished on a full disk";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        EXPECT_STREQ(error.what(), ("E/A-Fehler " + std::to_string(ENOSPC)).c_str());
    }
}

// At 8000 samples a second, 1 second makes 16000 sample bytes and 20 seconds make 320000. The
// cases with empty text leave the header as the only thing to write.
INSTANTIATE_TEST_SUITE_P(
    AllJobs, DevFullTest,
    ::testing::Values(FullDiskCase{"ShortSineTone", JobKind::kSine, "", 1},
                      FullDiskCase{"SineToneLongerThanTheBuffer", JobKind::kSine, "", 20},
                      FullDiskCase{"StringWithSamples", JobKind::kString, "E", 10},
                      FullDiskCase{"EmptyStringHeaderOnly", JobKind::kString, "", 10},
                      FullDiskCase{"TextWithSamples", JobKind::kText, "E E", 10},
                      FullDiskCase{"EmptyTextHeaderOnly", JobKind::kText, "", 10}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tolvek::testing
