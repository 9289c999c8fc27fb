#pragma once

#include <string>
#include <string_view>

namespace tolvek::cli {

// The SSML markup that speaks a keyed item in the run's language: prosigns (<AR>) and signs
// by their names, digits one by one, letters spelled when spelled says so and else read as
// the words they make.
std::string SpokenItem(std::string_view item, bool spelled);

}  // namespace tolvek::cli
