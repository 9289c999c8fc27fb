#include "cli/encode/sndfile/descriptor_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string>

#include "wave/descriptor_write.h"

namespace tolvek::cli {

namespace {

DescriptorIo& IoOf(void* user_data) {
    return *static_cast<DescriptorIo*>(user_data);
}

sf_count_t FileLength(void* user_data) {
    struct stat info {};
    return ::fstat(IoOf(user_data).fd, &info) == 0 ? info.st_size : -1;
}

sf_count_t Tell(void* user_data) {
    DescriptorIo& io = IoOf(user_data);
    const off_t at = ::lseek(io.fd, 0, SEEK_CUR);
    // A page still held counts as written, as far as libsndfile knows.
    return at < 0 || !io.stamp ? at : at + static_cast<off_t>(io.stamp->held());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user_data) {
    DescriptorIo& io = IoOf(user_data);
    // A page cut in two by a seek could not be stamped; libsndfile writes whole pages.
    if (io.stamp && io.stamp->held() > 0) {
        errno = EINVAL;
        return -1;
    }
    return ::lseek(io.fd, offset, whence);
}

sf_count_t Read(void* data, sf_count_t count, void* user_data) {
    for (;;) {
        const ssize_t got = ::read(IoOf(user_data).fd, data, static_cast<std::size_t>(count));
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? 0 : got;
        }
    }
}

// The bytes that reached the descriptor; the reason of a failure stays in write_error.
std::size_t WriteAll(DescriptorIo& io, std::span<const char> bytes) {
    if (io.write_error != 0) {
        return 0;
    }
    const DescriptorWriteResult result = WriteToDescriptor(io.fd, std::as_bytes(bytes));
    io.write_error = result.error_number;
    return result.written;
}

// A short count tells libsndfile the write failed.
sf_count_t Write(const void* data, sf_count_t count, void* user_data) {
    DescriptorIo& io = IoOf(user_data);
    const std::span<const char> bytes(static_cast<const char*>(data),
                                      static_cast<std::size_t>(count));
    if (!io.stamp) {
        return static_cast<sf_count_t>(WriteAll(io, bytes));
    }
    const std::string_view pages = io.stamp->Take(bytes);
    return WriteAll(io, std::span<const char>(pages.data(), pages.size())) == pages.size() ? count
                                                                                           : 0;
}

}  // namespace

void DescriptorIo::WriteHeld() {
    if (stamp) {
        WriteAll(*this, stamp->Release());
    }
}

SF_VIRTUAL_IO* DescriptorIo::Callbacks() {
    static SF_VIRTUAL_IO callbacks{FileLength, Seek, Read, Write, Tell};
    return &callbacks;
}

}  // namespace tolvek::cli
