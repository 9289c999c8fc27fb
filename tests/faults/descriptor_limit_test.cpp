// Too many open files, made real with a descriptor limit in a child process: the output
// cannot be created, or (text job) the text cannot be opened, which it is before the output
// is made. Either way a file already at the output's path stays as it was.

#include <gtest/gtest.h>

#include "child_job.h"
#include "fault_jobs.h"
#include "file_bytes.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "temp_dir.h"

namespace tolvek::testing {
namespace {

struct DescriptorCase {
    const char* name;
    JobKind kind;
    int free_descriptors;
};

void PrintTo(const DescriptorCase& c, std::ostream* out) {
    *out << c.name;
}

class DescriptorLimitTest : public ::testing::TestWithParam<DescriptorCase> {
protected:
    test::TempDir folder_;
};

TEST_P(DescriptorLimitTest, JobRaisesTooManyOpenFiles) {
    const DescriptorCase& c = GetParam();
    const JobRunner job(c.kind, folder_, "E E");
    const GeneratorSettings settings;
    const std::string output = folder_.File("out.wav");
    test::WriteFileBytes(output, "a finished file");

    const auto limit = [&] {
        // The sanitizers check an error's dynamic type with the help of a pipe, which a full
        // descriptor table refuses them; one failed run while descriptors are free fills
        // their cache of checked types.
        CatchOutcome([&] { job.Run(settings, folder_.File("missing/out.wav")); });
        LimitFreeDescriptors(c.free_descriptors);
    };
    const JobOutcome outcome = RunJobInChild(limit, [&] { job.Run(settings, output); });

    ASSERT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.kind, "IoError");
    EXPECT_EQ(outcome.code, kErrorTooManyOpenFiles);
    EXPECT_EQ(outcome.message, "Zu viele geöffnete Dateien");
    EXPECT_EQ(test::ReadFileBytes(output), "a finished file");
}

INSTANTIATE_TEST_SUITE_P(
    AllJobs, DescriptorLimitTest,
    ::testing::Values(DescriptorCase{"SineCannotCreate", JobKind::kSine, 0},
                      DescriptorCase{"StringCannotCreate", JobKind::kString, 0},
                      DescriptorCase{"TextCannotOpenItsText", JobKind::kText, 0},
                      DescriptorCase{"TextOpenedCannotCreate", JobKind::kText, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tolvek::testing
