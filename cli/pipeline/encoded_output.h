#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/file_encoder.h"
#include "cli/encode/output_format.h"
#include "cli/process/encoder_pool.h"
#include "cli/process/encoding_thread.h"
#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// The encoder for a file: LAME for MP3, libsndfile for FLAC, Ogg and Opus.
// An MP3 file keeps the pool's spare encoders busy with its segments.
std::unique_ptr<FileEncoder> MakeFileEncoder(const std::string& path, OutputFormat format,
                                             std::int32_t sample_rate,
                                             const EncoderSettings& settings,
                                             EncoderPool* pool = nullptr);

// An encoded file for a job (FLAC, Ogg, Opus, MP3): Begin creates it and starts its encoding
// thread; Finish hands over the rest and ends the stream. Its samples are counted in 64
// bits, without the WAV header's limit.
class EncodedOutput final : public JobOutput {
public:
    // queued_blocks: how far the keyer may run ahead of the encoder.
    // pool: the run's spare encoders, which the file may use beside its own.
    EncodedOutput(std::string path, OutputFormat format, EncoderSettings settings,
                  std::size_t queued_blocks = EncodingThread::kQueuedBlocks,
                  EncoderPool* pool = nullptr)
        : path_(std::move(path)),
          format_(format),
          settings_(std::move(settings)),
          queued_(queued_blocks),
          pool_(pool) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override;
    std::int64_t SampleLimit() const override { return std::numeric_limits<std::int64_t>::max(); }

private:
    std::string path_;
    OutputFormat format_;
    EncoderSettings settings_;
    std::size_t queued_;
    EncoderPool* pool_;
    std::unique_ptr<FileEncoder> writer_;
    std::optional<EncodingThread> thread_;  // after the writer: it stops before the writer ends
};

}  // namespace tolvek::cli
