/*
 * Pads a number with leading spaces and appends its unit.
 */
#include "ui/readout_text.h"

namespace tolvek {

std::string TempoReadout(std::int32_t tempo) {
    return (tempo < 100 ? " " : "") + std::to_string(tempo) + " BPM";
}

std::string PitchReadout(std::int32_t pitch) {
    return (pitch < 1000 ? " " : "") + std::to_string(pitch) + " Hz";
}

std::string SineSecondsReadout(std::int32_t seconds) {
    // 7 gets two spaces, 42 gets one and 100 none.
    const char* const padding = seconds < 10 ? "  " : seconds < 100 ? " " : "";
    return padding + std::to_string(seconds) + " Sekunden";
}

}  // namespace tolvek
