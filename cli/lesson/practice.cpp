#include "cli/lesson/practice.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "cli/files/discarded_output.h"
#include "cli/lesson/draw/contest_exchange.h"
#include "cli/lesson/draw/cut_numbers.h"
#include "cli/lesson/draw/lesson_draw.h"
#include "cli/lesson/draw/qso_overs.h"
#include "cli/lesson/lesson_text.h"
#include "cli/lesson/word_list.h"
#include "cli/messages/i18n.h"
#include "cli/process/stop_signal.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/keying_timing.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr int kItemsPerLine = 5;
constexpr std::int64_t kSecondsPerMinute = 60;

std::int64_t KeyedSamples(const std::string& text, const GeneratorSettings& settings,
                          const KeyingStyle& style) {
    DiscardedOutput output;
    // A long lesson takes a while to draw: a signal stops it there too.
    CallbackEvents events = StopEvents();
    RenderString(settings, text, output, events, style);
    return output.count();
}

// The style of one item inside the lesson: without the lesson's lead-in and lead-out, which
// come once, and at the speed it has reached where the item begins.
class ItemKeying {
public:
    ItemKeying(const GeneratorSettings& settings, const KeyingStyle& style)
        : settings_(settings),
          item_style_(style),
          tempo_(KeyingTempo(settings, style)),
          rise_period_(QrqRisePeriod(settings, style)),
          lead_in_(MillisecondsToSamples(settings.SampleRate, style.lead_in_ms)),
          leads_(lead_in_ + MillisecondsToSamples(settings.SampleRate, style.lead_out_ms)) {
        item_style_.lead_in_ms = 0;
        item_style_.lead_out_ms = 0;
        item_style_.qrq_minutes = 0;
        item_style_.words_per_minute = 0;
        // A hand's timing varies the sound, never the lesson drawn: items are measured clean.
        item_style_.chirp_hz = 0;
        item_style_.fist_percent = 0;
        item_style_.weight_percent = 0;
    }

    // The samples of the lead-in and lead-out together.
    std::int64_t leads() const noexcept { return leads_; }

    // The samples of an item that begins after the samples of the items before it.
    std::int64_t Length(const std::string& item, std::int64_t after) const {
        GeneratorSettings at = settings_;
        const std::int64_t rises = rise_period_ > 0 ? (lead_in_ + after) / rise_period_ : 0;
        at.Tempo = QrqTempo(tempo_, rises);
        return KeyedSamples(item, at, item_style_);
    }

private:
    GeneratorSettings settings_;
    KeyingStyle item_style_;
    std::int32_t tempo_;
    std::int64_t rise_period_;
    std::int64_t lead_in_;
    std::int64_t leads_;
};

}  // namespace

void CheckKeyable(const LessonPlan& plan, const GeneratorSettings& settings,
                  const KeyingStyle& style) {
    const ItemKeying keying(settings, style);
    for (const std::string& character : plan.characters) {
        if (keying.Length(character, 0) == 0) {
            throw CLI::ValidationError(
                plan.characters_option,
                Format(Tr("%s has no Morse pattern here (--charset extended has more)"),
                       character.c_str()));
        }
    }
}

std::string DrawLesson(const LessonPlan& plan, std::string word_list, std::uint64_t seed,
                       const GeneratorSettings& settings, const KeyingStyle& style) {
    const WordList words(std::move(word_list));
    if (plan.kind == LessonPlan::Kind::kWords && words.size() == 0) {
        throw JobRefusedError(Tr("The word list holds no word."));
    }
    LessonDraw draw(seed, plan.emphasized);
    QsoOvers overs(draw);
    const ItemSource next = [&]() -> std::string {
        switch (plan.kind) {
            case LessonPlan::Kind::kWords:
                return std::string(
                    words[draw.Index(words.size(), [&](std::size_t k) { return words[k]; })]);
            case LessonPlan::Kind::kCallsigns:
                return draw.Callsign();
            case LessonPlan::Kind::kContest:
                return ContestExchange(plan.contest, draw);
            case LessonPlan::Kind::kQso:
                return overs.Next();
            case LessonPlan::Kind::kGroups:
                break;
        }
        return draw.Group(plan.characters, plan.group_size);
    };
    const ItemKeying keying(settings, style);
    const KeyedLength length = [&](const std::string& item, std::int64_t after) {
        return keying.Length(plan.cut_numbers ? CutNumbers(item) : item, after);
    };
    const std::int64_t samples =
        plan.minutes * kSecondsPerMinute * settings.SampleRate - keying.leads();
    // An exchange or an over stands on a line of its own.
    const bool lines =
        plan.kind == LessonPlan::Kind::kContest || plan.kind == LessonPlan::Kind::kQso;
    std::string lesson = LessonText(next, length, samples, lines ? 1 : kItemsPerLine);
    if (lesson.empty()) {
        throw JobRefusedError(Tr("The lesson keys into no sound: its words have no pattern."));
    }
    return lesson;
}

std::string KeyedLesson(const LessonPlan& plan, const std::string& lesson) {
    return plan.cut_numbers ? CutNumbers(lesson) : lesson;
}

}  // namespace tolvek::cli
