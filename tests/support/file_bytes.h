#pragma once

#include <string>
#include <string_view>

namespace tolvek::test {

// The whole content of a file; fails the test when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Replaces the file's content with bytes; throws when they cannot be written.
void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace tolvek::test
