#pragma once

#include <exception>
#include <string>

namespace tolvek::cli {

// A failure of the program in the run's language: the catalogs' message of its code with its
// values put in (the catalogs' German of each is the window's own text). A failure worded
// already, and any other exception, keeps its text.
std::string CoreMessage(const std::exception& failure);

}  // namespace tolvek::cli
