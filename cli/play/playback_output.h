#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "cli/play/pulse_playback.h"
#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// A job's output played on the sound server instead of written: Begin opens the stream at the
// job's rate, each block of samples is heard as it comes, without a gap between blocks.
// Finish waits until the last sample has been heard; a job that ends in a failure or a stop
// drops what the server still holds, so that the sound ends at once.
class PlaybackOutput final : public JobOutput, private SampleSink {
public:
    explicit PlaybackOutput(PulsePlayback& playback) : playback_(playback) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override;
    void FinishAfterFailure(std::int32_t sample_rate) noexcept override;
    // No file holds the sound: nothing limits its length.
    std::int64_t SampleLimit() const override { return std::numeric_limits<std::int64_t>::max(); }

private:
    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    PulsePlayback& playback_;
};

}  // namespace tolvek::cli
