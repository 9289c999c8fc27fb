/*
 * Copies a descriptor to its end into an anonymous memory file, and into an unlinked temporary
 * file once the text outgrows the bound. The constructor drives the reads, Append writes each
 * chunk and MoveToDisk swaps the descriptor at most once. The path is built last, because that
 * swap changes the descriptor it names.
 */
#include "cli/spooled_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr const char* kInputName = "-";

void WriteAll(int fd, const char* data, std::size_t size, const std::string& name) {
    while (size > 0) {
        // A write may take only part of the data, so the loop goes on from the first byte not yet
        // written.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoErrorFromErrno(name);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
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
    for (;;) {
        // An interrupted read comes back here, so pump can end the wait by throwing.
        pump();
        const ssize_t got = ::read(input, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoErrorFromErrno(kInputName);
        }
        if (got == 0) {
            break;
        }
        Append(chunk.data(), static_cast<std::size_t>(got), memory_bound);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_.get());
}

void SpooledText::Append(const char* data, std::size_t size, std::size_t memory_bound) {
    // The bound is checked before the write: with a bound of 100 and 90 bytes held, 10 more stay
    // in memory and 11 move everything to disk.
    if (!on_disk_ && size_ + size > memory_bound) {
        MoveToDisk();
    }
    WriteAll(fd_.get(), data, size, on_disk_ ? TemporaryFolder() : kInputName);
    size_ += size;
}

void SpooledText::MoveToDisk() {
    std::string name = TemporaryFolder() + "/tolvek-text-XXXXXX";
    UniqueFd disk(::mkostemp(name.data(), O_CLOEXEC));
    if (!disk.is_open()) {
        ThrowIoErrorFromErrno(name);
    }
    ::unlink(name.c_str());
    std::vector<char> chunk(kChunk);
    // The appends left the offset at the end; without the rewind the copy would be empty.
    if (::lseek(fd_.get(), 0, SEEK_SET) < 0) {
        ThrowIoErrorFromErrno(kInputName);
    }
    for (;;) {
        const ssize_t got = ::read(fd_.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoErrorFromErrno(kInputName);
        }
        if (got == 0) {
            break;
        }
        WriteAll(disk.get(), chunk.data(), static_cast<std::size_t>(got), name);
    }
    fd_ = std::move(disk);
    on_disk_ = true;
}

}  // namespace tolvek::cli
