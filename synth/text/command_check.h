#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "synth/morse/keying_style.h"

namespace tolvek {

// Reads the "|" commands of a text without keying it, in the style's charset and encoding,
// and raises TextCommandError at the first malformed one: the jobs look before they begin
// their output. Nothing is read when the style reads no commands.
void CheckTextCommands(std::span<const std::uint8_t> text, const KeyingStyle& style,
                       std::int32_t sample_rate);

// The same for the text file at path, up to its end or its first byte 0x1A.
void CheckTextFileCommands(const std::string& path, const KeyingStyle& style,
                           std::int32_t sample_rate);

}  // namespace tolvek
