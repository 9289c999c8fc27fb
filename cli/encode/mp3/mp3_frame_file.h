#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "wave/unique_fd.h"

namespace tolvek::cli {

// The file an MP3 stream's frames go to, one after another, keeping LAME's checksum of the
// frames of sound; the info frame in front of them is written blank first and over at the end.
class Mp3FrameFile {
public:
    explicit Mp3FrameFile(std::string path);

    const std::string& path() const noexcept { return path_; }
    // A pipe cannot be written over: it gets no info frame.
    bool seekable() const noexcept { return seekable_; }

    // The ID3v2 tag, before everything else.
    void WriteTag(std::span<const unsigned char> tag);
    // The place of the info frame: its header, the rest zeros, as LAME leaves it.
    void WriteBlankInfoFrame(std::span<const unsigned char> info_frame);
    void Write(std::span<const unsigned char> frames);
    // Writes info_frame over the blank one.
    void WriteInfoFrame(std::span<const unsigned char> info_frame);
    void Close();

    // Bytes from the info frame's start.
    std::int64_t stream_bytes() const noexcept { return written_ - tag_size_; }
    std::int64_t info_frame_size() const noexcept { return info_frame_size_; }
    std::uint16_t sound_crc() const noexcept { return crc_; }

private:
    // At the file's end, or at offset at without moving it.
    void WriteAll(std::span<const unsigned char> bytes, std::int64_t at = -1);

    std::string path_;
    UniqueFd fd_;
    bool seekable_ = false;
    std::int64_t written_ = 0;
    std::int64_t tag_size_ = 0;
    std::int64_t info_frame_size_ = 0;
    std::uint16_t crc_ = 0;
};

}  // namespace tolvek::cli
