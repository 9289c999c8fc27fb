#pragma once

#include <string>
#include <vector>

namespace tolvek::cli {

// The words of a list, one or more to a line, separated by spaces, tabs and line ends. Raises
// the IoError or JobRefusedError of an input that cannot be read (missing, a folder, a
// device), and JobRefusedError for a list without a word.
std::vector<std::string> ReadWordList(const std::string& path);

}  // namespace tolvek::cli
