#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "wave/unique_fd.h"

namespace tolvek::cli {

// The file an MP3 stream's frames go to, one after another, keeping LAME's checksum of the
// frames of sound: all but a first, blank info frame, which is written over at the end.
class Mp3FrameFile {
public:
    // info_frame: the first frame is the blank info frame, in a file that is not a pipe.
    Mp3FrameFile(std::string path, std::int32_t sample_rate, bool info_frame);

    const std::string& path() const noexcept { return path_; }
    bool seekable() const noexcept { return seekable_; }

    void Write(std::span<const unsigned char> bytes);
    // The ID3v2 tag, before the first frame.
    void WriteTag(std::span<const unsigned char> tag);
    // Writes frame over the blank info frame.
    void WriteInfoFrame(std::span<const unsigned char> frame);
    void Close();

    // Bytes of frames written, the info frame's included.
    std::int64_t frame_bytes() const noexcept { return written_ - first_frame_; }
    std::int64_t info_frame_size() const noexcept { return info_frame_size_; }
    std::uint16_t sound_crc() const noexcept { return crc_; }

private:
    void WriteAll(std::span<const unsigned char> bytes);

    std::string path_;
    std::int32_t sample_rate_;
    bool info_frame_;
    UniqueFd fd_;
    bool seekable_ = false;
    std::int64_t written_ = 0;
    std::int64_t first_frame_ = 0;  // where the frames start, after the ID3v2 tag
    std::int64_t info_frame_size_ = 0;
    std::uint16_t crc_ = 0;
};

}  // namespace tolvek::cli
