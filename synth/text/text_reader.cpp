#include "synth/text/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "synth/settings/errors.h"

namespace tolvek {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::uint8_t kEndOfText = 0x1A;

// A pipe, a device or a socket has no end to count to, or waits for a writer: refused.
// A directory is left to its first read, which fails like any unreadable file.
void CheckReadableKind(mode_t mode, const std::string& path) {
    if (!S_ISREG(mode) && !S_ISDIR(mode)) {
        throw JobRefusedError(FailureCode::kNotARegularFile, {path});
    }
}

}  // namespace

TextReader::TextReader() : buffer_(kBufferSize) {}

void TextReader::Open(const std::string& path) {
    fd_.Reset();
    path_ = path;
    position_ = 0;
    filled_ = 0;
    // Not blocking, so that a named pipe without a writer does not hold the open up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error_number = errno;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            CheckReadableKind(info.st_mode, path);  // a socket cannot be opened at all
        }
        throw IoErrorFromErrno(error_number, path_);
    }
    fd_ = UniqueFd(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
    CheckReadableKind(info.st_mode, path);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

std::size_t TextReader::ReadInto() {
    if (!fd_.is_open()) {
        throw IoError::OtherSystemError(EBADF);
    }
    for (;;) {
        const ssize_t got = ::read(fd_.get(), buffer_.data() + filled_, buffer_.size() - filled_);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoErrorFromErrno(path_);
        }
        filled_ += static_cast<std::size_t>(got);
        return static_cast<std::size_t>(got);
    }
}

bool TextReader::Fill() {
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(position_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(filled_), buffer_.begin());
    filled_ -= position_;
    position_ = 0;
    return ReadInto() > 0;
}

std::span<const std::uint8_t> TextReader::Ahead(std::size_t count) {
    count = std::min(count, buffer_.size());
    while (filled_ - position_ < count && Fill()) {
    }
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(position_);
    const auto end =
        std::find(begin, begin + static_cast<std::ptrdiff_t>(std::min(count, filled_ - position_)),
                  kEndOfText);
    return {begin, end};
}

bool TextReader::AtEnd() {
    if (position_ == filled_ && !Fill()) {
        return true;
    }
    return buffer_[position_] == kEndOfText;
}

std::uint8_t TextReader::ReadByte() {
    if (AtEnd()) {
        throw IoError(kErrorReadBeyondEnd);
    }
    return buffer_[position_++];
}

void TextReader::Close() {
    if (::close(fd_.Release()) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

}  // namespace tolvek
