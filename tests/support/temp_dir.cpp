/*
 * Keeps a uniquely named folder under the system's temporary path for as long as the object lives.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tolvek::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvek-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable string.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Taking the error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
    return (path_ / name).string();
}

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tolvek::test
