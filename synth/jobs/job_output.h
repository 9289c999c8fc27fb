#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wave/sample_sink.h"
#include "wave/wave_writer.h"

namespace tolvek {

// How a job ended when it finishes its file: done, stopped (which ends a file as cleanly as its
// last character does), or failed on a failure that still finishes the file (the size limit).
enum class JobEnding { kDone, kStopped, kFailed };

// The file a job writes. Begin creates it and gives the sink for its samples; length is the
// count the job will write when it knows it beforehand (the sine tone), nothing when only the
// end tells (the Morse jobs). Finish completes the file for the samples it holds, told how the
// job ended.
class JobOutput {
public:
    virtual ~JobOutput() = default;

    virtual SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) = 0;
    virtual void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) = 0;

    // In place of Finish, when the job fails once Begin has returned: the file is left telling
    // what it holds, as far as the disk allows, and nothing is raised, so that the job's own
    // failure goes on. Nothing by default, for an output that keeps no file of a failed job.
    virtual void FinishAfterFailure(std::int32_t /*sample_rate*/) noexcept {}

    // The most samples the file can describe.
    virtual std::int64_t SampleLimit() const = 0;
};

// A WAV file. Its header is written first, for the length or else the provisional count, and
// rewritten in place by Finish unless it already tells the samples and rate it is finished for.
// After a failure it is rewritten for the whole samples that reached the file.
class WaveOutput final : public JobOutput {
public:
    explicit WaveOutput(std::string path) : path_(std::move(path)) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override;
    void FinishAfterFailure(std::int32_t sample_rate) noexcept override;
    std::int64_t SampleLimit() const override { return kMaxSampleCount; }

private:
    std::string path_;
    WaveWriter writer_;
    std::int64_t header_count_ = 0;
    std::int32_t header_rate_ = 0;
    bool header_final_ = false;
};

}  // namespace tolvek
