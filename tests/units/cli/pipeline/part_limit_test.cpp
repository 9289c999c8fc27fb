#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cli/pipeline/part_breaks.h"
#include "cli/pipeline/parted_output.h"
#include "memory_sink.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/extended_morse_table.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/errors.h"

namespace tolvek {
namespace {

// A file in memory that can hold only so many samples, as a WAV file holds 4 GB.
class SmallOutput final : public JobOutput {
public:
    SmallOutput(std::int64_t limit, std::vector<std::int64_t>& finished)
        : limit_(limit), finished_(finished) {}

    SampleSink& Begin(std::int32_t, std::optional<std::int64_t>) override { return sink_; }
    void Finish(std::int64_t sample_count, std::int32_t, tolvek::JobEnding) override {
        EXPECT_EQ(sample_count, static_cast<std::int64_t>(sink_.received.size()));
        finished_.push_back(sample_count);
    }
    std::int64_t SampleLimit() const override { return limit_; }

private:
    std::int64_t limit_;
    std::vector<std::int64_t>& finished_;
    test::MemorySink sink_;
};

// An E is a dit of 480 samples, its unit of 480 and a letter gap of 1440: after two Es the
// tone of the third would fit into 5500 samples, but not its unit.
TEST(PartLimit, APartThatWouldPassItsLimitEndsAtAnElementsBoundary) {
    std::vector<std::int64_t> finished;
    cli::PartedOutput output("buch.wav", [&](const std::string&) {
        return std::make_unique<SmallOutput>(5500, finished);
    });
    JobEvents none;
    cli::PartBreaks breaks(none, output, "", 0, 0);
    EXPECT_THROW(RenderString(GeneratorSettings{}, "EEEE", output, breaks), WaveTooLargeError);
    EXPECT_EQ(finished, std::vector<std::int64_t>{4800});
}

// One character of 80 dahs at 10 letters per minute, longer than any prosign a text keys:
// each dah and its unit are 4 units of 4800 samples, so the 75th ends 3 minutes in, and a
// split of one minute without a letter gap comes there, two minutes late.
TEST(PartLimit, WithoutLetterGapsASplitComesBetweenElementsTwoMinutesLate) {
    std::vector<std::int64_t> finished;
    cli::PartedOutput output("buch.wav", [&](const std::string&) {
        return std::make_unique<SmallOutput>(kMaxSampleCount, finished);
    });
    JobEvents none;
    const std::int64_t minute = 60 * 8000;
    cli::PartBreaks breaks(none, output, "", minute, minute);
    const GeneratorSettings settings{.Tempo = 10};
    MorseKeyer keyer(output.Begin(8000, std::nullopt), settings);
    keyer.BeforeEachWrite([&](std::int64_t samples) { breaks.BeforeElement(samples); });
    const std::vector<std::uint8_t> dahs(80, PackPattern("-"));
    keyer.KeyPatterns(dahs);
    output.Finish(keyer.SampleCount(), 8000, JobEnding::kDone);
    ASSERT_EQ(finished.size(), 2U);
    EXPECT_EQ(finished[0], 75 * 4 * 4800);
    EXPECT_EQ(finished[0] + finished[1], keyer.SampleCount());
}

}  // namespace
}  // namespace tolvek
