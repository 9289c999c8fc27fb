/*
 * Writes a tag and then frames to a file or pipe, counting bytes and updating a checksum as they
 * pass. The position of the first frame, set by WriteTag, decides which bytes belong to the info
 * frame, and so which ones the checksum leaves out and where WriteInfoFrame writes. A tag
 * therefore has to be written before any frame.
 */
#include "cli/encode/mp3_frame_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/encode/mp3_info_frame.h"
#include "wave/io_error.h"

namespace tolvek::cli {

Mp3FrameFile::Mp3FrameFile(std::string path, std::int32_t sample_rate, bool info_frame)
    : path_(std::move(path)), sample_rate_(sample_rate), info_frame_(info_frame) {
    fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd_.is_open()) {
        ThrowIoErrorFromErrno(path_);
    }
    // Seeking fails on a pipe; info_frame_ is then false and the checksum covers every frame.
    seekable_ = ::lseek(fd_.get(), 0, SEEK_CUR) >= 0;
    // Nothing can be written over in a pipe.
    info_frame_ = info_frame && seekable_;
}

void Mp3FrameFile::WriteAll(std::span<const unsigned char> bytes) {
    if (!fd_.is_open()) {
        throw IoErrorFromErrno(EBADF, path_);
    }
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_.get(), bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk instead
            // of looping forever.
            throw IoErrorFromErrno(done < 0 ? errno : ENOSPC, path_);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(done));
        written_ += done;
    }
}

void Mp3FrameFile::WriteTag(std::span<const unsigned char> tag) {
    WriteAll(tag);
    first_frame_ = written_;
}

void Mp3FrameFile::Write(std::span<const unsigned char> bytes) {
    if (bytes.empty()) {
        return;
    }
    std::span<const unsigned char> sound = bytes;
    if (info_frame_ && written_ == first_frame_) {
        // True only until the first frame bytes are written, so that first call must begin with
        // the info frame's header.
        info_frame_size_ = static_cast<std::int64_t>(Mp3FrameLength(bytes, sample_rate_));
    }
    const std::int64_t skipped = first_frame_ + info_frame_size_ - written_;
    if (skipped > 0) {
        // The info frame may span several calls: with a size of 417, a first write of 300 bytes
        // adds nothing to the checksum and the next one skips 117.
        sound = bytes.subspan(std::min(bytes.size(), static_cast<std::size_t>(skipped)));
    }
    crc_ = LameCrc(sound, crc_);
    WriteAll(bytes);
}

void Mp3FrameFile::WriteInfoFrame(std::span<const unsigned char> frame) {
    std::int64_t at = first_frame_;
    while (!frame.empty()) {
        // Writing at an explicit offset leaves the file position and written_ alone, so
        // frame_bytes() does not change.
        const ssize_t done = ::pwrite(fd_.get(), frame.data(), frame.size(), at);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            throw IoErrorFromErrno(done < 0 ? errno : ENOSPC, path_);
        }
        frame = frame.subspan(static_cast<std::size_t>(done));
        at += done;
    }
}

void Mp3FrameFile::Close() {
    if (fd_.is_open() && ::close(fd_.Release()) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

}  // namespace tolvek::cli
