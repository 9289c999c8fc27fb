#pragma once

#include <string>
#include <vector>

#include "cli/lesson/draw/lesson_draw.h"

namespace tolvek::cli {

// Short ragchew contacts, one over at a time: a CQ, the answer, and both stations' report,
// name and town, then rig, antenna and weather, and the 73. Each contact is between two new
// callsigns with their own details from the built-in lists.
class QsoOvers {
public:
    explicit QsoOvers(LessonDraw& draw) : draw_(draw) {}

    // The next over, without a line end.
    std::string Next();

private:
    void BeginContact();

    LessonDraw& draw_;
    std::vector<std::string> overs_;
    std::size_t next_ = 0;
};

}  // namespace tolvek::cli
