/*
 * Mounts a size-limited tmpfs on a temporary folder; a refused mount does not throw but leaves its
 * reason in refusal_.
 */
#include "small_disk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace tolvek::test {

SmallDisk::SmallDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tolvek-test", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.c_str()) == 0) {
        mounted_ = true;
    } else {
        refusal_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
    }
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount off the folder even while a file on it is open.
    if (mounted_) {
        ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
}

}  // namespace tolvek::test
