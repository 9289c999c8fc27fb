#pragma once

#include <optional>

#include "temp_dir.h"

namespace tolvek::test {

// Qt wants a private runtime folder and warns at every start without one: where no login
// session set XDG_RUNTIME_DIR, a window's tests get a folder of their own (mode 0700, as
// mkdtemp makes it), removed when the object goes, rather than share one in /tmp.
class RuntimeFolder {
public:
    RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    std::optional<TempDir> own_;
};

}  // namespace tolvek::test
