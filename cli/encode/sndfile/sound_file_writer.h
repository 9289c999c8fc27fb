#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/file_encoder.h"
#include "cli/encode/output_format.h"
#include "cli/encode/sndfile/descriptor_io.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

// libsndfile's compression level (0 the best sound, 1 the smallest file) for the settings of
// a file at a sample rate.
double CompressionLevel(OutputFormat format, std::int32_t sample_rate,
                        const EncoderSettings& settings);

// An encoded mono file written through libsndfile: FLAC, Ogg Vorbis or Ogg Opus, its tags as
// Vorbis comments. The
// constructor creates the file; Close ends the stream. Every failure raises an EncoderError
// (or the I/O error of the path when the file cannot be created or written); a writer destroyed
// while open still ends its stream, as far as the disk takes it.
class SoundFileWriter final : public FileEncoder {
public:
    SoundFileWriter(std::string path, OutputFormat format, std::int32_t sample_rate,
                    const EncoderSettings& settings);
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;
    ~SoundFileWriter() override = default;

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    void Close() override;

private:
    struct Closer {
        void operator()(SNDFILE* file) const noexcept { sf_close(file); }
    };

    void Command(int command, double value);
    void SetTags(const FileTags& tags);
    // Makes a stream that no sample reached into one that every decoder opens.
    void EndEmptyStream();
    // The I/O error of a write that failed inside libsndfile, such as a full disk.
    void RaiseWriteError() const;

    std::string path_;
    OutputFormat format_;
    std::int64_t written_ = 0;
    UniqueFd fd_;  // declared first, so that it is closed after the stream has ended
    DescriptorIo io_;
    std::unique_ptr<SNDFILE, Closer> file_;
};

}  // namespace tolvek::cli
