#pragma once

#include <lame.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/encode/encoder_settings.h"

namespace tolvek::cli {

// One LAME encoder state, set up as every MP3 of ours is: mono, the rate unchanged, every frame
// at the one bit rate of the settings. Its frames are appended to a byte vector. One state per
// stream, so that several can be encoded at once on several threads. A failure raises an
// EncoderError naming path.
class LameStream {
public:
    // With info_frame, the stream's first frame is left blank for LAME's info header; with
    // tags, the state also makes the ID3v2 tag of the settings.
    LameStream(const std::string& path, std::int32_t sample_rate, const EncoderSettings& settings,
               bool info_frame, bool tags);

    void Encode(std::span<const std::int16_t> samples, std::vector<unsigned char>& out);
    // Ends the stream: the last frames, padded, go to out.
    void Flush(std::vector<unsigned char>& out);

    // Samples a frame: 1152 for MPEG-1, 576 for MPEG-2 and 2.5.
    std::int64_t FrameSize() const;
    // Frames of sound made so far, the blank info frame not counted.
    std::int64_t Frames() const;
    // The encoder's delay: the silent samples it puts before the first one it was given.
    std::int64_t Delay() const;

    // The ID3v2 tag; empty when the stream has no tags.
    std::vector<unsigned char> Id3v2Tag() const;
    // The blank info frame's size, and the frame LAME fills in for the stream once flushed.
    std::size_t InfoFrameSize() const;
    std::vector<unsigned char> InfoFrame() const;

private:
    struct Closer {
        void operator()(lame_global_flags* flags) const noexcept { lame_close(flags); }
    };

    void Configure(std::int32_t sample_rate, const EncoderSettings& settings, bool info_frame,
                   bool tags);
    void SetTags(const FileTags& tags);
    // Raises an EncoderError for a negative answer of LAME.
    void Check(int result, const char* what) const;
    void Append(int encoded, std::vector<unsigned char>& out);

    std::string path_;
    std::unique_ptr<lame_global_flags, Closer> lame_;
    std::vector<unsigned char> encoded_;
};

}  // namespace tolvek::cli
