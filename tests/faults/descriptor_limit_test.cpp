// Too many open files, made real with a descriptor limit in a child process: either the
// output cannot be created at all, or (text job) the output is created and the text cannot
// be opened after it.

#include <gtest/gtest.h>

#include <filesystem>

#include "child_job.h"
#include "fault_jobs.h"
#include "file_bytes.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"
#include "wave_header.h"

namespace tolvek::testing {
namespace {

struct DescriptorCase {
    const char* name;
    JobKind kind;
    int free_descriptors;
    bool output_created;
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
    if (c.output_created) {
        EXPECT_EQ(test::ReadFileBytes(output),
                  test::ExpectedHeader(kProvisionalCount, settings.SampleRate));
    } else {
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllJobs, DescriptorLimitTest,
    ::testing::Values(DescriptorCase{"SineCannotCreate", JobKind::kSine, 0, false},
                      DescriptorCase{"StringCannotCreate", JobKind::kString, 0, false},
                      DescriptorCase{"TextCannotCreate", JobKind::kText, 0, false},
                      DescriptorCase{"TextCannotOpenItsText", JobKind::kText, 1, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tolvek::testing
