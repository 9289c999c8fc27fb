#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::cli {

// What a lesson is drawn from.
struct LessonPlan {
    enum class Kind { kGroups, kWords, kCallsigns };
    Kind kind = Kind::kGroups;
    // For groups: the characters in the order learnt, the newest last, and the option that
    // gave them.
    std::vector<std::string> characters;
    std::string characters_option;
    std::string words_file;
    std::int32_t group_size = 5;
    std::int32_t minutes = 5;
};

}  // namespace tolvek::cli
