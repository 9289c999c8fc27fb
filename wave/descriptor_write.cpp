/*
 * Repeats write or pwrite until the whole buffer is out or a call fails, counting the bytes taken
 * so that a failure still reports how far it got. An empty buffer makes no call and counts as
 * complete.
 */
#include "wave/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace tolvek {

DescriptorWriteResult WriteToDescriptor(int fd, std::span<const std::byte> bytes, std::int64_t at) {
    DescriptorWriteResult result;
    while (result.written < bytes.size()) {
        // If 10 bytes go to offset 100 and the first call takes 4, the next writes 6 at 104.
        const std::byte* data = bytes.data() + result.written;
        const std::size_t size = bytes.size() - result.written;
        const ssize_t done =
            at < 0 ? ::write(fd, data, size)
                   : ::pwrite(fd, data, size,
                              static_cast<off_t>(at) + static_cast<off_t>(result.written));
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            result.error_number = errno;
            break;
        }
        // Going on after 0 bytes could loop without end, so this stops as if the disk were full.
        if (done == 0) {
            result.error_number = ENOSPC;
            result.took_nothing = true;
            break;
        }
        result.written += static_cast<std::size_t>(done);
    }
    return result;
}

}  // namespace tolvek
