#pragma once

#include <cstdint>
#include <span>

namespace tolvek {

// Where a job's 16-bit samples go, in blocks: the WAV writer, or an encoder of the command
// line. A failure raises an exception; what was handed over before it stays handed over.
class SampleSink {
public:
    virtual ~SampleSink() = default;

    virtual void WriteSamples(std::span<const std::int16_t> samples) = 0;

    // count samples of value 0; nothing when count is 0 or less.
    virtual void WriteSilence(std::int64_t count) = 0;
};

}  // namespace tolvek
