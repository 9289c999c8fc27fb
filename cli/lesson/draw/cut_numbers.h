#pragma once

#include <string>
#include <string_view>

namespace tolvek::cli {

// The text as contest operators key its numbers: in every word of digits alone (a zone, a
// serial, a power, a report) 0 becomes T, 9 N, 1 A and 5 E; a word with a letter (a callsign)
// stays as it is.
std::string CutNumbers(std::string_view text);

}  // namespace tolvek::cli
