#include "cli/practice.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "cli/i18n.h"
#include "cli/lesson/lesson_draw.h"
#include "cli/lesson/lesson_text.h"
#include "cli/stop_signal.h"
#include "cli/word_list.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr int kItemsPerLine = 5;
constexpr std::int64_t kSecondsPerMinute = 60;

// An output that only counts what it is given.
class CountedOutput final : public JobOutput, private SampleSink {
public:
    SampleSink& Begin(std::int32_t, std::optional<std::int64_t>) override { return *this; }
    void Finish(std::int64_t sample_count, std::int32_t) override { count_ = sample_count; }
    std::int64_t SampleLimit() const override { return std::numeric_limits<std::int64_t>::max(); }

    std::int64_t count() const noexcept { return count_; }

private:
    void WriteSamples(std::span<const std::int16_t>) override {}
    void WriteSilence(std::int64_t) override {}

    std::int64_t count_ = 0;
};

std::int64_t KeyedSamples(const std::string& text, const GeneratorSettings& settings,
                          const KeyingStyle& style) {
    CountedOutput output;
    // A long lesson takes a while to draw: a signal stops it there too.
    CallbackEvents events([] { ThrowIfStopRequested(); }, {}, true);
    RenderString(settings, text, output, events, style);
    return output.count();
}

}  // namespace

void CheckKeyable(const LessonPlan& plan, const GeneratorSettings& settings,
                  const KeyingStyle& style) {
    for (const std::string& character : plan.characters) {
        if (KeyedSamples(character, settings, style) == 0) {
            char text[256];
            std::snprintf(text, sizeof text,
                          Tr("%s has no Morse pattern here (--charset extended has more)"),
                          character.c_str());
            throw CLI::ValidationError("--chars", text);
        }
    }
}

std::string DrawLesson(const LessonPlan& plan, std::uint64_t seed,
                       const GeneratorSettings& settings, const KeyingStyle& style) {
    std::vector<std::string> words;
    if (plan.kind == LessonPlan::Kind::kWords) {
        words = ReadWordList(plan.words_file);
    }
    LessonDraw draw(seed);
    const ItemSource next = [&]() -> std::string {
        switch (plan.kind) {
            case LessonPlan::Kind::kWords:
                return draw.Word(words);
            case LessonPlan::Kind::kCallsigns:
                return draw.Callsign();
            case LessonPlan::Kind::kGroups:
                break;
        }
        return draw.Group(plan.characters, plan.group_size);
    };
    const KeyedLength length = [&](const std::string& text) {
        return KeyedSamples(text, settings, style);
    };
    const std::int64_t samples = plan.minutes * kSecondsPerMinute * settings.SampleRate;
    std::string lesson = LessonText(next, length, samples, kItemsPerLine);
    if (lesson.empty()) {
        throw JobRefusedError(Tr("The lesson keys into no sound: its words have no pattern."));
    }
    return lesson;
}

}  // namespace tolvek::cli
