#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tolvek::cli {

// Speech at from_rate brought to to_rate (libsoxr, high quality, one thread) and to the
// loudness of a tone of peak amplitude: its RMS that of the tone (amplitude / sqrt 2), less
// where its loudest sample would clip, rounded half to even.
std::vector<std::int16_t> SpeechAtLevel(std::span<const std::int16_t> speech,
                                        std::int32_t from_rate, std::int32_t to_rate,
                                        std::int32_t amplitude);

}  // namespace tolvek::cli
