/*
 * Sets XDG_RUNTIME_DIR for the process only where it is unset or empty; otherwise own_ stays empty
 * and no folder is made.
 */
#include "runtime_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace tolvek::test {

RuntimeFolder::RuntimeFolder() {
    const char* const given = ::getenv("XDG_RUNTIME_DIR");
    if (given != nullptr && *given != '\0') {
        return;
    }
    if (::setenv("XDG_RUNTIME_DIR", own_.emplace().path().c_str(), 1) != 0) {
        throw std::system_error(errno, std::generic_category(), "setenv XDG_RUNTIME_DIR");
    }
}

}  // namespace tolvek::test
