/*
 * Hands out a file's bytes one at a time from a buffer that is refilled by read. ReadByte asks
 * AtEnd first, and AtEnd calls Fill once the buffer is used up, so Open has to come before either.
 */
#include "synth/text_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "synth/errors.h"

namespace tolvek {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::uint8_t kEndOfText = 0x1A;

}  // namespace

TextReader::TextReader() : buffer_(kBufferSize) {}

void TextReader::Open(const std::string& path) {
    fd_.Reset();
    path_ = path;
    position_ = 0;
    filled_ = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowIoErrorFromErrno(path_);
    }
    fd_ = UniqueFd(fd);
}

// Overwrites the buffer from its start, so it may run only when all its bytes are taken. A read
// interrupted by a signal is repeated.
bool TextReader::Fill() {
    if (!fd_.is_open()) {
        throw IoError(EBADF);
    }
    for (;;) {
        const ssize_t got = ::read(fd_.get(), buffer_.data(), buffer_.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoErrorFromErrno(path_);
        }
        position_ = 0;
        filled_ = static_cast<std::size_t>(got);
        return got > 0;
    }
}

bool TextReader::AtEnd() {
    if (position_ == filled_ && !Fill()) {
        return true;
    }
    // The end byte is not consumed, so AtEnd stays true on later calls.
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
