/*
 * Turns a lesson plan into the text to key, sized by the sound it makes. DrawLesson gives
 * LessonText one callback that draws the next item, one that measures a text, and a target in
 * samples. Measuring means rendering the text into a discarded output and keeping the count, so it
 * follows the given settings and style. CheckKeyable uses the same measure to reject characters
 * that make no sound.
 */
#include "cli/practice.h"

#include <vector>

#include "cli/discarded_output.h"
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

std::int64_t KeyedSamples(const std::string& text, const GeneratorSettings& settings,
                          const KeyingStyle& style) {
    DiscardedOutput output;
    // A long lesson takes a while to draw: a signal stops it there too.
    CallbackEvents events = StopEvents();
    RenderString(settings, text, output, events, style);
    return output.count();
}

}  // namespace

void CheckKeyable(const LessonPlan& plan, const GeneratorSettings& settings,
                  const KeyingStyle& style) {
    for (const std::string& character : plan.characters) {
        if (KeyedSamples(character, settings, style) == 0) {
            throw CLI::ValidationError(
                "--chars", Format(Tr("%s has no Morse pattern here (--charset extended has more)"),
                                  character.c_str()));
        }
    }
}

std::string DrawLesson(const LessonPlan& plan, std::uint64_t seed,
                       const GeneratorSettings& settings, const KeyingStyle& style) {
    std::vector<std::string> words;
    if (plan.kind == LessonPlan::Kind::kWords) {
        // Read once, before any draw; the lambda below refers to this vector at each call.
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
                // Groups leave the switch for the return below, which gives the lambda a result on
                // every path.
                break;
        }
        return draw.Group(plan.characters, plan.group_size);
    };
    const KeyedLength length = [&](const std::string& text) {
        return KeyedSamples(text, settings, style);
    };
    // Two minutes at 8000 samples per second ask for 2 * 60 * 8000 = 960000 samples.
    const std::int64_t samples = plan.minutes * kSecondsPerMinute * settings.SampleRate;
    std::string lesson = LessonText(next, length, samples, kItemsPerLine);
    if (lesson.empty()) {
        throw JobRefusedError(Tr("The lesson keys into no sound: its words have no pattern."));
    }
    return lesson;
}

}  // namespace tolvek::cli
