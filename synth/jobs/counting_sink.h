#pragma once

#include <cstdint>
#include <span>

#include "wave/sample_sink.h"

namespace tolvek {

// Passes samples on to a sink and counts those it took.
class CountingSink final : public SampleSink {
public:
    explicit CountingSink(SampleSink& sink) : sink_(sink) {}

    void WriteSamples(std::span<const std::int16_t> samples) override {
        sink_.WriteSamples(samples);
        count_ += static_cast<std::int64_t>(samples.size());
    }
    void WriteSilence(std::int64_t count) override {
        sink_.WriteSilence(count);
        count_ += count > 0 ? count : 0;
    }

    std::int64_t count() const noexcept { return count_; }

private:
    SampleSink& sink_;
    std::int64_t count_ = 0;
};

}  // namespace tolvek
