#pragma once

#include <cstdint>
#include <string>

namespace tolvek::cli {

// The pitches of the window's slider: taken at every sample rate, keyed into the window's
// bytes, as the window keys them.
inline constexpr std::int32_t kWindowLowestPitch = 500;
inline constexpr std::int32_t kWindowHighestPitch = 2500;

// Raises CLI::ValidationError for a pitch outside the window's range that does not lie below
// half the sample rate, where no tone of it can be sampled.
void CheckPitch(std::int32_t pitch, std::int32_t sample_rate);

// A line for stderr on a tone at or above half the sample rate, which sounds at another
// frequency (its alias), in the run's language; empty for a tone below it.
std::string AliasNote(std::int32_t pitch, std::int32_t sample_rate);

}  // namespace tolvek::cli
