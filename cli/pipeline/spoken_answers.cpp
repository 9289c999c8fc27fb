/*
 * Follows the keyed text to collect each item, and at its end writes a pause and the item's speech
 * into the same sink the keyer writes to, then, if asked, another pause and the item keyed again.
 * Begin must come first, as it supplies the sink and the rate. The keyer knows nothing of these
 * extra samples, so added_ counts them for Finish.
 */
#include "cli/pipeline/spoken_answers.h"

#include <vector>

#include "cli/speech/speech_level.h"
#include "cli/speech/spoken_item.h"
#include "synth/jobs/jobs.h"

namespace tolvek::cli {

namespace {

// The pause before the speech and before the repeat: half a second.
constexpr std::int32_t kPauseDivisor = 2;

// The samples of a job kept in memory, for an item keyed again.
class KeptOutput final : public JobOutput, private SampleSink {
public:
    SampleSink& Begin(std::int32_t, std::optional<std::int64_t>) override { return *this; }
    void Finish(std::int64_t, std::int32_t, JobEnding) override {}
    std::int64_t SampleLimit() const override { return kMaxSampleCount; }

    const std::vector<std::int16_t>& samples() const noexcept { return samples_; }

private:
    void WriteSamples(std::span<const std::int16_t> samples) override {
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    }
    void WriteSilence(std::int64_t count) override {
        // A negative count would become a huge size when cast, so it adds nothing.
        samples_.insert(samples_.end(), static_cast<std::size_t>(count > 0 ? count : 0), 0);
    }

    std::vector<std::int16_t> samples_;
};

}  // namespace

SpokenAnswers::SpokenAnswers(JobOutput& next, JobEvents& next_events, SpeechEngine& engine,
                             const SpeechChoice& choice, const GeneratorSettings& settings,
                             const KeyingStyle& style)
    : next_(next),
      next_events_(next_events),
      engine_(engine),
      choice_(choice),
      settings_(settings),
      style_(style) {}

SampleSink& SpokenAnswers::Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) {
    // The speech makes the file longer than the keying alone would tell.
    static_cast<void>(length);
    sink_ = &next_.Begin(sample_rate, std::nullopt);
    rate_ = sample_rate;
    added_ = 0;
    item_.clear();
    return *this;
}

void SpokenAnswers::Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) {
    if (ending == JobEnding::kDone) {
        // The last item may have no separator after it, so it is spoken here. A job that ended in
        // another way adds no more speech.
        SpeakItem();
    }
    next_.Finish(sample_count + added_, sample_rate, ending);
}

void SpokenAnswers::FinishAfterFailure(std::int32_t sample_rate) noexcept {
    next_.FinishAfterFailure(sample_rate);
}

bool SpokenAnswers::EndsItem(std::uint8_t byte) const {
    if (byte == '\n') {
        return true;
    }
    // When the unit is a line, spaces and tabs belong to the item and only the line feed ends it.
    return choice_.unit != SpeechUnit::kLine && (byte == ' ' || byte == '\t' || byte == '\r');
}

void SpokenAnswers::BeforeCharacter(std::span<const std::uint8_t> text) {
    if (!text.empty()) {
        if (EndsItem(text.front())) {
            // Spoken before the event goes on, so the speech belongs to the part that holds the
            // item. A carriage return that does not end the item is dropped, which keeps it out of
            // a line ended by CR LF.
            SpeakItem();
        } else if (text.front() != '\r') {
            item_ += static_cast<char>(text.front());
        }
    }
    next_events_.BeforeCharacter(text);
}

void SpokenAnswers::SpeakItem() {
    // Separators in a row, such as two spaces, leave the item empty and add neither pause nor
    // speech.
    if (item_.empty() || sink_ == nullptr) {
        item_.clear();
        return;
    }
    // The division drops a fraction: 11025 Hz gives 5512 samples.
    const std::int64_t pause = rate_ / kPauseDivisor;
    const std::vector<std::int16_t> speech =
        SpeechAtLevel(engine_.Speak(SpokenItem(item_, choice_.unit == SpeechUnit::kGroup)),
                      engine_.rate(), rate_, settings_.Amplitude);
    sink_->WriteSilence(pause);
    sink_->WriteSamples(speech);
    added_ += pause + static_cast<std::int64_t>(speech.size());
    if (choice_.repeat) {
        KeptOutput kept;
        JobEvents quiet;
        // Rendered into memory with events of its own, so the repeat does not pass through
        // BeforeCharacter and is not collected as a new item.
        RenderString(settings_, item_, kept, quiet, style_);
        sink_->WriteSilence(pause);
        sink_->WriteSamples(kept.samples());
        added_ += pause + static_cast<std::int64_t>(kept.samples().size());
    }
    item_.clear();
}

void SpokenAnswers::WriteSamples(std::span<const std::int16_t> samples) {
    sink_->WriteSamples(samples);
}

void SpokenAnswers::WriteSilence(std::int64_t count) {
    sink_->WriteSilence(count);
}

}  // namespace tolvek::cli
