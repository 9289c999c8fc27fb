/*
 * Copies a text into an anonymous memory file and hands it on as a path under /proc/self/fd. Both
 * constructors feed Append in chunks, and Append switches to a temporary file through MoveToDisk
 * before the chunk that would pass the bound. Opening that path starts a new read at the
 * beginning, and it leads to the text while this object holds the descriptor.
 */
#include "cli/files/spooled_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <span>
#include <vector>

#include "cli/process/stop_signal.h"
#include "wave/descriptor_write.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// Names the source in I/O errors, for a text passed in by the program as well.
constexpr const char* kInputName = "-";

// Writes all of data, or returns the system's error number of the write that failed.
int WriteAll(int fd, const char* data, std::size_t size) {
    return WriteToDescriptor(fd, std::as_bytes(std::span(data, size))).error_number;
}

// The bytes one read gives, 0 at the end. pump runs before each try, so also after a signal
// interrupted one: a stop requested by that signal ends the reading there.
std::size_t ReadSome(int fd, std::vector<char>& chunk, const std::string& name,
                     const std::function<void()>& pump) {
    for (;;) {
        pump();
        WaitUntilReadable(fd);
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowIoErrorFromErrno(name);
        }
    }
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

SpooledText::SpooledText(int input, const std::function<void()>& pump, std::size_t memory_bound) {
    fd_ = UniqueFd(::memfd_create("tolvek-text", MFD_CLOEXEC));
    if (!fd_.is_open()) {
        ThrowIoErrorFromErrno(kInputName);
    }
    std::vector<char> chunk(kChunk);
    while (const std::size_t got = ReadSome(input, chunk, kInputName, pump)) {
        Append(chunk.data(), got, memory_bound);
    }
    // Built after the last Append, since MoveToDisk puts another descriptor in fd_.
    path_ = "/proc/self/fd/" + std::to_string(fd_.get());
}

SpooledText::SpooledText(std::string_view text, std::size_t memory_bound) {
    fd_ = UniqueFd(::memfd_create("tolvek-text", MFD_CLOEXEC));
    if (!fd_.is_open()) {
        ThrowIoErrorFromErrno(kInputName);
    }
    for (std::size_t done = 0; done < text.size(); done += kChunk) {
        const std::size_t size = std::min(kChunk, text.size() - done);
        Append(text.data() + done, size, memory_bound);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_.get());
}

void SpooledText::Append(const char* data, std::size_t size, std::size_t memory_bound) {
    // With a bound of 100000, a first chunk of 65536 bytes stays in memory; a second would make
    // 131072, so the first moves to disk before the second is written. A text of exactly the bound
    // stays in memory.
    if (!on_disk_ && size_ + size > memory_bound) {
        MoveToDisk();
    }
    if (const int error_number = WriteAll(fd_.get(), data, size); error_number != 0) {
        if (on_disk_) {
            throw TemporaryFolderError(TemporaryFolder(), error_number);
        }
        throw IoErrorFromErrno(error_number, kInputName);
    }
    size_ += size;
}

void SpooledText::MoveToDisk() {
    const std::string folder = TemporaryFolder();
    std::string name = folder + "/tolvek-text-XXXXXX";
    UniqueFd disk(::mkostemp(name.data(), O_CLOEXEC));
    if (!disk.is_open()) {
        throw TemporaryFolderError(folder, errno);
    }
    ::unlink(name.c_str());
    std::vector<char> chunk(kChunk);
    // The writes left the offset at the end, where a read would give 0 at once and copy nothing.
    if (::lseek(fd_.get(), 0, SEEK_SET) < 0) {
        ThrowIoErrorFromErrno(kInputName);
    }
    // The pump is empty, so a stop is not looked for during this copy, which is no longer than the
    // memory bound.
    while (const std::size_t got = ReadSome(fd_.get(), chunk, kInputName, [] {})) {
        if (const int error_number = WriteAll(disk.get(), chunk.data(), got); error_number != 0) {
            throw TemporaryFolderError(folder, error_number);
        }
    }
    // Swapped in after the whole copy: the offset of disk stands behind the copied bytes, where
    // Append goes on writing.
    fd_ = std::move(disk);
    on_disk_ = true;
}

}  // namespace tolvek::cli
