#pragma once

#include <cstdint>
#include <string>

namespace tolvek {

// The read-outs beside the sliders: the value right-aligned in a fixed width, so that in a
// fixed-pitch font the digits stay in place over the slider's whole range.
std::string TempoReadout(std::int32_t tempo);          // " 99 BPM", "100 BPM"
std::string PitchReadout(std::int32_t pitch);          // " 999 Hz", "1000 Hz"
std::string SineSecondsReadout(std::int32_t seconds);  // "  1 Sekunden"

}  // namespace tolvek
