#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/lesson/draw/contest_exchange.h"

namespace tolvek::cli {

// What a lesson is drawn from.
struct LessonPlan {
    enum class Kind { kGroups, kWords, kCallsigns, kContest, kQso };
    Kind kind = Kind::kGroups;
    // For groups: the characters in the order learnt, the newest last, and the option that
    // gave them.
    std::vector<std::string> characters;
    std::string characters_option;
    std::string words_file;
    std::int32_t group_size = 5;
    std::int32_t minutes = 5;
    Contest contest = Contest::kCqww;
    // Whether the numbers of exchanges and contacts are keyed cut (CutNumbers).
    bool cut_numbers = false;
    // Characters drawn three times as often (LessonDraw).
    std::vector<std::string> emphasized;
};

}  // namespace tolvek::cli
