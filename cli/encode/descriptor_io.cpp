/*
 * Gives libsndfile file access through plain system calls on an open descriptor. Each callback
 * finds its DescriptorIo in the user data, and reads, writes and seeks share the descriptor's one
 * file position.
 */
#include "cli/encode/descriptor_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tolvek::cli {

namespace {

DescriptorIo& IoOf(void* user_data) {
    return *static_cast<DescriptorIo*>(user_data);
}

sf_count_t FileLength(void* user_data) {
    struct stat info {};
    return ::fstat(IoOf(user_data).fd, &info) == 0 ? info.st_size : -1;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user_data) {
    return ::lseek(IoOf(user_data).fd, offset, whence);
}

sf_count_t Read(void* data, sf_count_t count, void* user_data) {
    for (;;) {
        const ssize_t got = ::read(IoOf(user_data).fd, data, static_cast<std::size_t>(count));
        // A read interrupted by a signal is retried; any other error returns 0, just like end of
        // file.
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? 0 : got;
        }
    }
}

// A short count tells libsndfile the write failed; the reason stays in write_error.
sf_count_t Write(const void* data, sf_count_t count, void* user_data) {
    DescriptorIo& io = IoOf(user_data);
    const auto* bytes = static_cast<const char*>(data);
    sf_count_t done = 0;
    // After a failure, later calls write nothing and return 0, which keeps the first errno.
    while (done < count && io.write_error == 0) {
        const ssize_t written =
            ::write(io.fd, bytes + done, static_cast<std::size_t>(count - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC is recorded.
            io.write_error = written < 0 ? errno : ENOSPC;
            break;
        }
        // If 1000 of 4096 bytes were taken, the next pass offers 3096.
        done += written;
    }
    return done;
}

sf_count_t Tell(void* user_data) {
    return ::lseek(IoOf(user_data).fd, 0, SEEK_CUR);
}

}  // namespace

SF_VIRTUAL_IO* DescriptorIo::Callbacks() {
    static SF_VIRTUAL_IO callbacks{FileLength, Seek, Read, Write, Tell};
    return &callbacks;
}

}  // namespace tolvek::cli
