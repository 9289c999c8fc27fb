#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/files/part_names.h"
#include "synth/jobs/job_output.h"
#include "wave/sample_sink.h"

namespace tolvek::cli {

// One Morse job's output spread over numbered files NAME-01.EXT, NAME-02.EXT, ...: the
// keyer writes into one sink, and NextPart finishes the current file for what it holds; the
// next begins with the next sample, so that no sample is lost or doubled at a seam. Each file keeps
// its own count and size limit. Finish ends the last file and, when there are 100 files or more,
// gives every number the width of the largest, once settle has returned (it waits for the files
// that finish elsewhere).
class PartedOutput final : public JobOutput, private SampleSink {
public:
    // Without files (a pass that only counts the parts), numbers are never widened.
    PartedOutput(std::string path, OutputMaker make, bool makes_files = true,
                 std::function<void()> settle = {});

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override;
    std::int64_t SampleLimit() const override { return std::numeric_limits<std::int64_t>::max(); }

    void NextPart();

    // Names the part that the next sample goes to, when it holds no sample yet and has no
    // name: the line its chapter begins with.
    void SetHeading(std::string heading);

    // The number of the part that the next sample goes to, from 1.
    int PartNumber() const noexcept { return part_ ? parts_ : parts_ + 1; }

    // Every part's heading so far, empty for a part without one (a split).
    const std::vector<std::string>& Headings() const noexcept { return headings_; }

    // The parts made so far.
    int PartCount() const noexcept { return parts_; }

    // Raises WaveTooLargeError, before anything of them is written, for samples that would
    // take the current file past its size limit.
    void CheckRoomFor(std::int64_t samples) const;

    // The samples of every part finished so far, in order.
    const std::vector<std::int64_t>& Lengths() const noexcept { return lengths_; }

    // The path of part number, with the width its number has once the output is finished.
    std::string FinishedPartPath(int number) const;

    // Samples in the current file.
    std::int64_t PartSamples() const noexcept { return part_samples_; }

private:
    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    void BeginPart();
    void FinishPart(std::int32_t sample_rate, JobEnding ending);
    void Take(std::int64_t count);
    void WidenNumbers() const;

    std::string path_;
    OutputMaker make_;
    bool makes_files_;
    std::function<void()> settle_;
    std::int32_t sample_rate_ = 0;
    int parts_ = 0;
    std::unique_ptr<JobOutput> part_;
    SampleSink* sink_ = nullptr;
    std::int64_t part_samples_ = 0;
    std::vector<std::string> headings_;
    std::vector<std::int64_t> lengths_;
};

}  // namespace tolvek::cli
