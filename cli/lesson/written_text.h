#pragma once

#include <string>
#include <string_view>

namespace tolvek::cli {

// Writes text as the whole content of the file at path, created or emptied first. Raises the
// IoError of the system's failure (a full disk, a folder in its place) naming path.
void WriteTextFile(const std::string& path, std::string_view text);

}  // namespace tolvek::cli
