#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/lesson/koch_order.h"
#include "cli/lesson/lesson_plan.h"

namespace tolvek::cli {

// The practice command's options as parsed.
struct PracticeOptions {
    std::optional<std::int32_t> koch;
    std::string koch_order = kKochOrder;
    std::optional<std::string> chars;  // given, even empty
    std::string words_file;
    bool callsigns = false;
    std::int32_t group_size = 5;
    std::int32_t minutes = 5;
    std::string key;
    std::string contest;
    bool qso = false;
    bool cut_numbers = false;
    std::string emphasize;
};

void AddPracticeOptions(CLI::App& command, PracticeOptions& options);

// The plan the options ask for: --koch 2 when neither characters, words nor callsigns are
// chosen. Raises CLI::ValidationError for a --koch outside 1 to the order's length, a
// character given twice and a set of none.
LessonPlan PlanLesson(const PracticeOptions& options);

// The answer key's path: --key, else the output's with the extension .txt. Raises
// CLI::ValidationError when it would be the output itself, and without --key for an output
// that is a device or a pipe.
std::string KeyPathFor(const std::string& output, const PracticeOptions& options);

}  // namespace tolvek::cli
