#pragma once

#include <lame.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/encode/encoder_settings.h"

namespace tolvek::cli {

// What LAME puts around a stream's frames: the ID3v2 tag of the settings (empty without
// tags) and the info frame of a stream at their rate and bit rate, whose totals are then
// rewritten for the stream written (empty where LAME makes none).
struct LameWrapping {
    std::vector<unsigned char> id3v2_tag;
    std::vector<unsigned char> info_frame;
};

// One LAME encoder state, set up as every MP3 of ours is: mono, the rate unchanged, every frame
// at the one bit rate of the settings. Its frames are appended to a byte vector. One state per
// stream, so that several can be encoded at once on several threads. A failure raises an
// EncoderError naming path.
class LameStream {
public:
    LameStream(const std::string& path, std::int32_t sample_rate, const EncoderSettings& settings);

    // LAME's tag and info frame for such streams. Its average-rate stream makes the info
    // frame at a bit rate of its own, which has room for the header at every rate; the
    // constant-rate stream, whose frames are the sound's, has none below about 170 bytes a
    // frame.
    static LameWrapping Wrapping(const std::string& path, std::int32_t sample_rate,
                                 const EncoderSettings& settings);

    void Encode(std::span<const std::int16_t> samples, std::vector<unsigned char>& out);
    // Ends the stream: the last frames, padded, go to out.
    void Flush(std::vector<unsigned char>& out);

    // Samples a frame: 1152 for MPEG-1, 576 for MPEG-2 and 2.5.
    std::int64_t FrameSize() const;
    // Frames made so far.
    std::int64_t Frames() const;
    // The encoder's delay: the silent samples it puts before the first one it was given.
    std::int64_t Delay() const;

private:
    struct Closer {
        void operator()(lame_global_flags* flags) const noexcept { lame_close(flags); }
    };

    // wrapping: the average-rate state that makes the tag and the info frame.
    LameStream(const std::string& path, std::int32_t sample_rate, const EncoderSettings& settings,
               bool wrapping);

    void Configure(std::int32_t sample_rate, const EncoderSettings& settings, bool wrapping);
    void SetTags(const FileTags& tags);
    // Raises an EncoderError for a negative answer of LAME.
    void Check(int result, const char* what) const;
    void Append(int encoded, std::vector<unsigned char>& out);

    std::string path_;
    std::unique_ptr<lame_global_flags, Closer> lame_;
    std::vector<unsigned char> encoded_;
};

}  // namespace tolvek::cli
