#pragma once

#include <cstdint>
#include <span>

#include "synth/morse/keying_style.h"

namespace tolvek {

// A keyer that keys nothing: the decoder runs through a text with it to learn what the text
// leaves out, at the cost of reading it.
class SilentKeyer {
public:
    SilentKeyer(const KeyingStyle& style, std::int32_t sample_rate)
        : style_(style), sample_rate_(sample_rate) {}

    void KeyCharacter(std::uint8_t) noexcept {}
    void KeyPatterns(std::span<const std::uint8_t>) noexcept {}
    void EmitWordGap() noexcept {}
    void EmitPause(std::int64_t) noexcept {}
    const KeyingStyle& Style() const noexcept { return style_; }
    void Restyle(const KeyingStyle& style) { style_ = style; }
    void SetSpeed(std::int32_t) noexcept {}
    std::int32_t KeyedSampleRate() const noexcept { return sample_rate_; }

private:
    KeyingStyle style_;
    std::int32_t sample_rate_;
};

}  // namespace tolvek
