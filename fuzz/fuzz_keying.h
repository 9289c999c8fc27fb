#pragma once

// What the keying fuzz targets share: a style's timing from one byte, and a sink in memory.

#include <cstdint>
#include <span>
#include <vector>

#include "synth/morse/keying_style.h"
#include "wave/sample_sink.h"

namespace tolvek::fuzz {

// Words per minute, spacing, Farnsworth and ramp from the bits of one byte.
inline KeyingStyle TimingFrom(std::uint8_t choice) {
    KeyingStyle style;
    style.words_per_minute = (choice & 0x01) != 0 ? 12 + (choice >> 4) : 0;
    style.spacing = (choice & 0x02) != 0 ? Spacing::kStandard : Spacing::kWindow;
    style.farnsworth_wpm = (choice & 0x04) != 0 ? 2 + (choice >> 5) : 0;
    style.ramp_ms = (choice & 0x08) != 0 ? 20 : 0;
    return style;
}

// Keeps every sample in memory.
class SampleRecorder final : public SampleSink {
public:
    explicit SampleRecorder(std::vector<std::int16_t>& samples) : samples_(samples) {}

    void WriteSamples(std::span<const std::int16_t> samples) override {
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    }
    void WriteSilence(std::int64_t count) override {
        if (count > 0) {
            samples_.insert(samples_.end(), static_cast<std::size_t>(count), 0);
        }
    }

private:
    std::vector<std::int16_t>& samples_;
};

}  // namespace tolvek::fuzz
