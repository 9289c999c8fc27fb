#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "synth/morse/keying_style.h"
#include "synth/text/left_out.h"

namespace tolvek {

// What a text leaves out when it is keyed in the style: the decoder's own note, read
// without keying. A malformed command raises TextCommandError as the jobs do.
LeftOutCharacters LeftOutOf(std::span<const std::uint8_t> text, const KeyingStyle& style,
                            std::int32_t sample_rate);

// The same for the text file at path, up to its end or its first byte 0x1A.
LeftOutCharacters LeftOutOfFile(const std::string& path, const KeyingStyle& style,
                                std::int32_t sample_rate);

}  // namespace tolvek
