#pragma once

#include <span>
#include <string_view>

namespace tolvek::cli {

// Where a callsign that LessonDraw makes is from, by its prefix and its region digit: what
// its station sends in a contest and names as its town in a contact.
struct CallArea {
    int cq_zone = 0;  // the CQ zone, 1 to 40
    // The states or provinces the station may send in ARRL DX; none outside the 48
    // contiguous states and Canada, whose stations send their power.
    std::span<const char* const> arrl_sections;
    std::span<const char* const> towns;  // one or more
};

// The area of a call of LessonDraw's shapes: its prefix, a region digit and letters. An
// unknown prefix is counted as England's.
CallArea AreaOf(std::string_view call);

}  // namespace tolvek::cli
