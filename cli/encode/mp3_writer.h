#pragma once

#include <lame.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/file_encoder.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

// An MP3 file written through LAME at a constant bit rate, with an ID3v2 tag in front when it
// has tags. In a file the first frame is rewritten at Close with LAME's info header (the
// encoder's delay and padding, the frame count), so that a gapless decoder gives exactly the
// samples written; a pipe, where nothing can be rewritten, gets the frames without it. Every
// failure raises an EncoderError or the I/O error of the path. One LAME state per file, so
// that several files can be written at once on several threads.
class Mp3Writer final : public FileEncoder {
public:
    Mp3Writer(std::string path, std::int32_t sample_rate, const EncoderSettings& settings);
    Mp3Writer(const Mp3Writer&) = delete;
    Mp3Writer& operator=(const Mp3Writer&) = delete;
    ~Mp3Writer() override = default;

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    // Flushes the encoder, writes the info header and closes the file.
    void Close() override;

private:
    struct Closer {
        void operator()(lame_global_flags* flags) const noexcept { lame_close(flags); }
    };

    void Configure(std::int32_t sample_rate, const EncoderSettings& settings);
    void WriteTags(const FileTags& tags);
    void WriteBytes(const unsigned char* bytes, std::size_t size);
    void WriteInfoHeader();
    // Raises an EncoderError for a negative answer of LAME.
    void Check(int result, const char* what) const;

    std::string path_;
    UniqueFd fd_;
    bool seekable_ = false;
    std::int64_t first_frame_ = 0;  // where the audio starts, after the ID3v2 tag
    std::unique_ptr<lame_global_flags, Closer> lame_;
    std::vector<unsigned char> encoded_;
};

}  // namespace tolvek::cli
