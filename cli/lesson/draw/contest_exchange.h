#pragma once

#include <string>

#include "cli/lesson/draw/lesson_draw.h"

namespace tolvek::cli {

// The contests whose exchanges a lesson holds.
enum class Contest {
    kCqww,    // CQ World Wide: the call, 5NN and a CQ zone (1 to 40)
    kArrlDx,  // ARRL DX: the call, 5NN and a state or province, or outside them a power
    kSerial,  // a serial-number contest: the call, 5NN and a number of at least three digits
    kCwt,     // CWops' CWT: the call, a name and a member number
};

// One station's exchange as heard in the contest, its numbers in digits.
std::string ContestExchange(Contest contest, LessonDraw& draw);

}  // namespace tolvek::cli
