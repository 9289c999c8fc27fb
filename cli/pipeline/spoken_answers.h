#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/speech/speech_choice.h"
#include "cli/speech/speech_engine.h"
#include "synth/jobs/job_events.h"
#include "synth/jobs/job_output.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The stage that speaks each item once it is keyed: it sees the text through the job's
// events, and where an item ends (at the separator after it, or at the end of the text) it
// writes into the sink, before the next character, a pause, the item spoken, and with repeat
// another pause and the item keyed again. Every other sample and event passes on unchanged.
class SpokenAnswers final : public JobOutput, public JobEvents, private SampleSink {
public:
    SpokenAnswers(JobOutput& next, JobEvents& next_events, SpeechEngine& engine,
                  const SpeechChoice& choice, const GeneratorSettings& settings,
                  const KeyingStyle& style);

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override;
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override;
    void FinishAfterFailure(std::int32_t sample_rate) noexcept override;
    std::int64_t SampleLimit() const override { return next_.SampleLimit(); }

    void Pump() override { next_events_.Pump(); }
    bool SteadySettings() const override { return next_events_.SteadySettings(); }
    void Progress(std::int32_t percent) override { next_events_.Progress(percent); }
    std::size_t LookAhead() const override { return next_events_.LookAhead(); }
    void BeforeCharacter(std::span<const std::uint8_t> text) override;
    void BeforeElement(std::int64_t samples) override { next_events_.BeforeElement(samples); }

private:
    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    bool EndsItem(std::uint8_t byte) const;
    void SpeakItem();

    JobOutput& next_;
    JobEvents& next_events_;
    SpeechEngine& engine_;
    const SpeechChoice choice_;
    const GeneratorSettings settings_;
    const KeyingStyle style_;
    SampleSink* sink_ = nullptr;
    std::int32_t rate_ = 0;
    std::int64_t added_ = 0;  // the samples of the speech and the repeats
    std::string item_;
};

}  // namespace tolvek::cli
