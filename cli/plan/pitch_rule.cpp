/*
 * Holds a pitch against half the sample rate: CheckPitch throws only outside the window's range,
 * while AliasNote gives its note inside it too.
 */
#include "cli/plan/pitch_rule.h"

#include <CLI/CLI.hpp>

#include "cli/messages/i18n.h"

namespace tolvek::cli {

namespace {

bool Aliases(std::int32_t pitch, std::int32_t sample_rate) {
    // Doubled in 64 bits, so a large pitch cannot overflow; exactly half counts too, as 4000 Hz at
    // 8000 Hz.
    return std::int64_t{2} * pitch >= sample_rate;
}

}  // namespace

void CheckPitch(std::int32_t pitch, std::int32_t sample_rate) {
    const bool window_pitch = kWindowLowestPitch <= pitch && pitch <= kWindowHighestPitch;
    // At a rate of 4000 Hz, 2500 Hz passes as a window pitch and 2600 Hz throws.
    if (!window_pitch && Aliases(pitch, sample_rate)) {
        throw CLI::ValidationError(
            "--pitch", Format(Tr("the pitch of %d Hz must be below half the sample rate of %d Hz "
                                 "(or from %d to %d Hz, as the window takes them at any rate)"),
                              pitch, sample_rate, kWindowLowestPitch, kWindowHighestPitch));
    }
}

std::string AliasNote(std::int32_t pitch, std::int32_t sample_rate) {
    if (!Aliases(pitch, sample_rate)) {
        return {};
    }
    return Format(Tr("Note: the pitch of %d Hz is not below half the sample rate of %d Hz, so "
                     "the tone sounds at another frequency, as in the window."),
                  pitch, sample_rate);
}

}  // namespace tolvek::cli
