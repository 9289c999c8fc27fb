#pragma once

#include <cstdint>
#include <string>

#include "wave/sample_sink.h"
#include "wave/wave_writer.h"

namespace tolvek {

// The file a Morse job keys into, whose length is known only at the end. Begin creates it
// and gives the sink for its samples; Finish completes it for the samples it holds.
class MorseOutput {
public:
    virtual ~MorseOutput() = default;

    virtual SampleSink& Begin(std::int32_t sample_rate) = 0;
    virtual void Finish(std::int64_t sample_count, std::int32_t sample_rate) = 0;

    // The most samples the file can describe.
    virtual std::int64_t SampleLimit() const = 0;
};

// A WAV file: the provisional header first, rewritten in place by Finish.
class WaveMorseOutput final : public MorseOutput {
public:
    explicit WaveMorseOutput(std::string path) : path_(std::move(path)) {}

    SampleSink& Begin(std::int32_t sample_rate) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate) override;
    std::int64_t SampleLimit() const override { return kMaxSampleCount; }

private:
    std::string path_;
    WaveWriter writer_;
};

}  // namespace tolvek
