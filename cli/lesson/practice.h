#pragma once

#include <cstdint>
#include <string>

#include "cli/lesson/lesson_plan.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// Raises CLI::ValidationError for a lesson character that keys into no sound in the style.
void CheckKeyable(const LessonPlan& plan, const GeneratorSettings& settings,
                  const KeyingStyle& style);

// The lesson's answer key, drawn with seed until its sound holds the plan's minutes at the
// settings and style; words from word_list, the text of the plan's word list (read with
// ReadWordListText), for a lesson of words. Raises JobRefusedError for a list without a word
// and for a lesson of no sound (a word list whose words have no pattern).
std::string DrawLesson(const LessonPlan& plan, std::string word_list, std::uint64_t seed,
                       const GeneratorSettings& settings, const KeyingStyle& style);

// The text the lesson's sound keys: its answer key, with the numbers cut where the plan cuts
// them.
std::string KeyedLesson(const LessonPlan& plan, const std::string& lesson);

}  // namespace tolvek::cli
