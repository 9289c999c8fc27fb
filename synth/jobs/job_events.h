#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "synth/tone/tone.h"

namespace tolvek {

// What a running job tells its caller, and where the caller may act: the window handles its
// pending events and shows the progress, the command line stops at a signal and begins new
// parts. Every hook does nothing by default. A hook may raise to end the job; after a
// FileFinishingError the job still finishes its file for the samples it holds.
class JobEvents {
public:
    virtual ~JobEvents() = default;

    // Before every character of a string or text (in both passes of the text job) and before
    // every sample of a sine tone, or each block of them when the settings are steady.
    virtual void Pump() {}

    // True when nothing can change the settings while a job runs, so that the sine tone is
    // made a block at a time with the pump before each block.
    virtual bool SteadySettings() const { return false; }

    // The text job's share done in percent, before every character it keys.
    virtual void Progress(std::int32_t /*percent*/) {}

    // How many bytes of the text BeforeCharacter wants to see, the next character's included.
    virtual std::size_t LookAhead() const { return 1; }

    // Before a character of a string or text is keyed, after Pump and Progress: the text from
    // that character on, at least LookAhead() bytes of it where the text has them.
    virtual void BeforeCharacter(std::span<const std::uint8_t> /*text*/) {}

    // Before the keyer writes an element (its tone and the unit after it) or a gap, with its
    // samples, once the output's room for them is checked.
    virtual void BeforeElement(std::int64_t /*samples*/) {}
};

// Receives the text job's progress in percent, before each character is keyed.
using ProgressSink = std::function<void(std::int32_t)>;

// The events of two plain callbacks, as the window lends them to a job; an empty one does
// nothing.
class CallbackEvents final : public JobEvents {
public:
    CallbackEvents(EventPump pump, ProgressSink progress, bool steady_settings)
        : pump_(std::move(pump)), progress_(std::move(progress)), steady_(steady_settings) {}

    void Pump() override {
        if (pump_) {
            pump_();
        }
    }
    bool SteadySettings() const override { return steady_; }
    void Progress(std::int32_t percent) override {
        if (progress_) {
            progress_(percent);
        }
    }

private:
    EventPump pump_;
    ProgressSink progress_;
    bool steady_;
};

}  // namespace tolvek
