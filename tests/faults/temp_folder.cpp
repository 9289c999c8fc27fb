/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tolvek::testing {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tolvek-faults-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tolvek::testing
