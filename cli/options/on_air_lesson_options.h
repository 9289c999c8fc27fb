#pragma once

#include <CLI/CLI.hpp>

#include "cli/options/practice_options.h"

namespace tolvek::cli {

// Adds --contest, --cut-numbers, --qso and --emphasize to the practice command, after its
// other lesson options.
void AddOnAirLessonOptions(CLI::App& command, PracticeOptions& options);

// The plan's contest or contacts, cut numbers and emphasized characters, as the options ask.
// Raises CLI::ValidationError for --cut-numbers without exchanges to cut and for an
// emphasized character that the lesson's groups never draw.
void PlanOnAirLesson(const PracticeOptions& options, LessonPlan& plan);

}  // namespace tolvek::cli
