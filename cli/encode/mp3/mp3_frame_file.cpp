/*
 * Appends a stream to one descriptor and counts its bytes as they go. The tag has to come first,
 * because the count at its end becomes the offset from which the stream is measured and to which
 * the finished info frame is later written back. Sound frames also feed a running checksum.
 */
#include "cli/encode/mp3/mp3_frame_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "cli/encode/mp3/mp3_info_frame.h"
#include "wave/descriptor_write.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr std::size_t kFrameHeader = 4;

}  // namespace

Mp3FrameFile::Mp3FrameFile(std::string path) : path_(std::move(path)) {
    fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd_.is_open()) {
        ThrowIoErrorFromErrno(path_);
    }
    seekable_ = ::lseek(fd_.get(), 0, SEEK_CUR) >= 0;
}

void Mp3FrameFile::WriteAll(std::span<const unsigned char> bytes, std::int64_t at) {
    if (!fd_.is_open()) {
        throw IoErrorFromErrno(EBADF, path_);
    }
    const DescriptorWriteResult result = WriteToDescriptor(fd_.get(), std::as_bytes(bytes), at);
    // Only appended bytes count, those of an incomplete write included; a write at an offset
    // replaces bytes already counted.
    if (at < 0) {
        written_ += static_cast<std::int64_t>(result.written);
    }
    if (!result.complete()) {
        throw IoErrorFromErrno(result.error_number, path_);
    }
}

void Mp3FrameFile::WriteTag(std::span<const unsigned char> tag) {
    WriteAll(tag);
    tag_size_ = written_;
}

void Mp3FrameFile::WriteBlankInfoFrame(std::span<const unsigned char> info_frame) {
    std::vector<unsigned char> blank(info_frame.size(), 0);
    std::copy_n(info_frame.begin(), std::min(kFrameHeader, info_frame.size()), blank.begin());
    WriteAll(blank);
    info_frame_size_ = static_cast<std::int64_t>(blank.size());
}

void Mp3FrameFile::Write(std::span<const unsigned char> frames) {
    // The tag and both info frame writes go through WriteAll directly, which keeps them out of the
    // checksum.
    crc_ = LameCrc(frames, crc_);
    WriteAll(frames);
}

void Mp3FrameFile::WriteInfoFrame(std::span<const unsigned char> info_frame) {
    WriteAll(info_frame, tag_size_);
}

void Mp3FrameFile::Close() {
    if (fd_.is_open() && ::close(fd_.Release()) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

}  // namespace tolvek::cli
