#pragma once

#include <cstdint>

#include "cli/play/pulse_playback.h"
#include "cli/play/terminal_keys.h"
#include "synth/jobs/job_events.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The listener's q: the run ends cleanly once what was keyed before it has been heard.
class QuitRequested : public JobStoppedError {
public:
    QuitRequested() : JobStoppedError("quit") {}
};

// The events of a job that plays: a stop signal ends it at the next character or block, and
// the keys of a terminal act there: Space pauses once what is buffered has been heard and goes
// on at the next Space, q quits (QuitRequested), + and - raise and lower the tempo by
// kTempoStep letters per minute from the next character on, within 10 to 500.
class PlayControl final : public JobEvents {
public:
    static constexpr char kPause = ' ';
    static constexpr char kQuit = 'q';
    static constexpr char kFaster = '+';
    static constexpr char kSlower = '-';
    static constexpr std::int32_t kTempoStep = 5;  // one word per minute

    // keys may be none: then only a signal acts. settings are the job's own, whose Tempo the
    // keys change.
    PlayControl(PulsePlayback& playback, GeneratorSettings& settings, const TerminalKeys* keys)
        : playback_(playback), settings_(settings), keys_(keys) {}

    void Pump() override;
    bool SteadySettings() const override { return true; }

private:
    // Acts on a key; true for the one that ends a pause.
    bool Act(char key);
    void Pause();
    void ChangeTempo(std::int32_t step);

    PulsePlayback& playback_;
    GeneratorSettings& settings_;
    const TerminalKeys* keys_;
};

}  // namespace tolvek::cli
