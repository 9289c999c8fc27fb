#pragma once

namespace tolvek::cli {

// The order in which the Koch method teaches the characters, the first two at once and then
// one more with each lesson.
inline constexpr const char* kKochOrder = "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X";

}  // namespace tolvek::cli
