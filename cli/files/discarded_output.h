#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// An output that takes every sample, writes nothing and keeps their count: for a pass that
// only measures a text (how many parts, how long a lesson).
class DiscardedOutput final : public JobOutput, private SampleSink {
public:
    explicit DiscardedOutput(std::int64_t limit = std::numeric_limits<std::int64_t>::max())
        : limit_(limit) {}

    SampleSink& Begin(std::int32_t /*rate*/, std::optional<std::int64_t> /*length*/) override {
        return *this;
    }
    void Finish(std::int64_t sample_count, std::int32_t /*rate*/, JobEnding /*ending*/) override {
        count_ = sample_count;
    }
    std::int64_t SampleLimit() const override { return limit_; }

    std::int64_t count() const noexcept { return count_; }

private:
    void WriteSamples(std::span<const std::int16_t> /*samples*/) override {}
    void WriteSilence(std::int64_t /*count*/) override {}

    std::int64_t limit_;
    std::int64_t count_ = 0;
};

}  // namespace tolvek::cli
