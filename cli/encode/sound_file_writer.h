#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "cli/encode/descriptor_io.h"
#include "cli/encode/output_format.h"
#include "wave/sample_sink.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

// --quality: 0 the smallest file, 10 the best sound; the default keeps a keyed tone clean.
inline constexpr int kLowestQuality = 0;
inline constexpr int kHighestQuality = 10;
inline constexpr int kDefaultQuality = 2;

// libsndfile's compression level (0 the best sound, 1 the smallest file) for a quality.
double CompressionLevel(OutputFormat format, int quality);

// An encoded mono file written through libsndfile: FLAC, Ogg Vorbis, Ogg Opus or MP3. The
// constructor creates the file; Close ends the stream. Every failure raises an EncoderError
// (or the I/O error of the path when the file cannot be created or written); a writer destroyed
// while open still ends its stream, as far as the disk takes it.
class SoundFileWriter final : public SampleSink {
public:
    SoundFileWriter(std::string path, OutputFormat format, std::int32_t sample_rate, int quality);
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;
    ~SoundFileWriter() override = default;

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    void Close();

private:
    struct Closer {
        void operator()(SNDFILE* file) const noexcept { sf_close(file); }
    };

    void Command(int command, double value);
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
