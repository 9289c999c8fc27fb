#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "temp_dir.h"

namespace tolvek::test {

// A disk of a few kilobytes that really fills: a tmpfs of the given size mounted on a fresh
// folder, unmounted and removed when the object goes. Mounting needs root (or the right to
// mount); mounted() tells whether it worked, so that a test can skip where it did not.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk();

    bool mounted() const noexcept { return mounted_; }
    // Why mounting failed, for the skip's reason.
    const std::string& refusal() const noexcept { return refusal_; }

    // The path of name on the disk.
    std::string File(std::string_view name) const { return folder_.File(name); }

private:
    TempDir folder_;  // first made, last removed: the mount goes before the folder
    bool mounted_ = false;
    std::string refusal_;
};

}  // namespace tolvek::test
