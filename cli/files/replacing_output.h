#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/files/output_target.h"
#include "cli/files/part_names.h"
#include "cli/files/unfinished_file.h"
#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// An output that never damages the file at its path: Begin checks the path, then has make
// write an UnfinishedFile beside it, and Finish renames that over the path once the inner
// output is complete, or ended by a stop. A job that fails (even one that finishes its file on
// the way out, at the size limit), or an output destroyed unfinished, leaves the old file as it
// was and no new one. A device, a pipe or a dangling link is written straight through.
class ReplacingOutput final : public JobOutput {
public:
    ReplacingOutput(std::string path, OutputMaker make)
        : path_(std::move(path)), make_(std::move(make)) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override;
    std::int64_t SampleLimit() const override;

private:
    std::string path_;
    OutputMaker make_;
    std::optional<UnfinishedFile> unfinished_;
    std::unique_ptr<JobOutput> output_;  // after unfinished_: closed before the file goes
};

}  // namespace tolvek::cli
