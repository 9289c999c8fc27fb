#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvek::cli {

// The characters of a set as typed: each UTF-8 character on its own (a lead byte and the
// bytes that continue it), spaces left out, in their order. Raises std::invalid_argument
// for a character that comes twice, naming it.
std::vector<std::string> LessonCharacters(std::string_view set);

}  // namespace tolvek::cli
