#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/process/finishing_group.h"
#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// An output whose finishing goes to its group, so that the keyer goes on with the next file
// while this one's encoder writes the rest. A job that ends in a failure or a stop finishes it
// on the spot instead.
class HandedOffOutput final : public JobOutput {
public:
    HandedOffOutput(std::unique_ptr<JobOutput> output, std::string path, FinishingGroup& group)
        : output_(std::move(output)),
          path_(std::move(path)),
          group_(group),
          limit_(output_->SampleLimit()) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override {
        return output_->Begin(sample_rate, length);
    }
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override {
        if (ending != JobEnding::kDone) {
            output_->Finish(sample_count, sample_rate, ending);
            return;
        }
        group_.Hand(std::move(output_), sample_count, sample_rate, path_);
    }
    std::int64_t SampleLimit() const override { return limit_; }

private:
    std::unique_ptr<JobOutput> output_;
    std::string path_;
    FinishingGroup& group_;
    std::int64_t limit_;  // kept: the output is gone once handed over
};

}  // namespace tolvek::cli
