/*
 * Turns waiting key presses into actions at the points where a job calls Pump. A stop signal is
 * looked at first, then the waiting keys are handled in order, and a pause holds the job inside
 * Pump until a key ends it. Quitting leaves by an exception, through whatever is being keyed.
 */
#include "cli/play/play_control.h"

#include <algorithm>
#include <cstdio>

#include "cli/messages/i18n.h"
#include "cli/process/stop_signal.h"

namespace tolvek::cli {

namespace {

constexpr std::int32_t kSlowestTempo = 10;
constexpr std::int32_t kFastestTempo = 500;

}  // namespace

void PlayControl::Pump() {
    ThrowIfStopRequested();
    if (keys_ == nullptr) {
        return;
    }
    while (const std::optional<char> key = keys_->Next()) {
        if (*key == kPause) {
            Pause();
        } else {
            Act(*key);
        }
    }
}

// Pump handles Space itself, so the result matters only to Pause, during which the tempo keys act
// as well.
bool PlayControl::Act(char key) {
    switch (key) {
        case kPause:
            return true;
        case kQuit:
        case 'Q':
            // Drained before the throw, because a job stopped on the way drops what the server
            // still holds.
            playback_.Drain();
            throw QuitRequested();
        case kFaster:
        case '=':  // + without Shift on many keyboards
            ChangeTempo(kTempoStep);
            return false;
        case kSlower:
            ChangeTempo(-kTempoStep);
            return false;
        default:
            return false;
    }
}

void PlayControl::Pause() {
    playback_.Drain();
    std::fprintf(stderr, "%s\n", Tr("Paused: Space goes on, q quits."));
    for (;;) {
        playback_.WaitReadable(keys_->fd());
        while (const std::optional<char> key = keys_->Next()) {
            if (Act(*key)) {
                return;
            }
        }
    }
}

void PlayControl::ChangeTempo(std::int32_t step) {
    // Clamped after the step: 498 + 5 gives 500, not 503.
    settings_.Tempo = std::clamp(settings_.Tempo + step, kSlowestTempo, kFastestTempo);
    std::fprintf(stderr, "%s\n",
                 Format(Tr("Tempo: %d letters per minute"), settings_.Tempo).c_str());
}

}  // namespace tolvek::cli
