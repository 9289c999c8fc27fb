/*
 * Encodes 16-bit mono samples into a FLAC, Ogg Vorbis or Ogg Opus file. The constructor opens the
 * path, gives libsndfile the callbacks over io_ and sets the level and the tags, which must come
 * before the first sample. WriteSilence and the silence of an empty Opus stream go through
 * WriteSamples, so written_ counts them too. Close ends the stream while the descriptor is still
 * open, then closes the descriptor. A failed write leaves its errno in io_, which is asked before
 * libsndfile's own error.
 */
#include "cli/encode/sndfile/sound_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "cli/encode/encoder_error.h"
#include "cli/encode/quality_levels.h"
#include "cli/messages/i18n.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

int SndfileFormat(OutputFormat format) {
    switch (format) {
        case OutputFormat::Flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case OutputFormat::Ogg:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case OutputFormat::Opus:
            return SF_FORMAT_OGG | SF_FORMAT_OPUS;
        case OutputFormat::Mp3:
        case OutputFormat::Wav:
            break;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

// libsndfile 1.2.0's Vorbis writer crashes on very large single writes; blocks of this
// size are safe and cost nothing.
constexpr std::size_t kLargestWrite = 16384;

}  // namespace

double CompressionLevel(OutputFormat format, std::int32_t sample_rate,
                        const EncoderSettings& settings) {
    // A positive bit rate wins over the quality: 64 kbit/s at quality 2 gives the level of 64,
    // while 0 leaves the choice to the quality. Vorbis goes by the quality alone.
    if (format == OutputFormat::Opus) {
        const int kbps = settings.bitrate_kbps > 0
                             ? settings.bitrate_kbps
                             : OpusBitrateForQuality(sample_rate, settings.quality);
        return OpusLevelOfBitrate(kbps);
    }
    return VorbisLevelForQuality(settings.quality);
}

SoundFileWriter::SoundFileWriter(std::string path, OutputFormat format, std::int32_t sample_rate,
                                 const EncoderSettings& settings)
    : path_(std::move(path)), format_(format) {
    // An existing file is emptied here, before libsndfile has accepted the format; a later failure
    // does not bring its old content back.
    fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd_.is_open()) {
        ThrowIoErrorFromErrno(path_);
    }
    io_.fd = fd_.get();
    if (format == OutputFormat::Ogg || format == OutputFormat::Opus) {
        // The stamp must be in place before libsndfile writes its first byte, or the first pages
        // would carry another serial number than the rest.
        io_.stamp.emplace(OggStreamSerial(format, sample_rate, settings));
    }
    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = 1;
    info.format = SndfileFormat(format);
    // libsndfile keeps the address of io_ for its callbacks, so the writer must stay where it is;
    // the deleted copy operations see to that.
    file_.reset(sf_open_virtual(DescriptorIo::Callbacks(), SFM_WRITE, &info, &io_));
    if (!file_) {
        RaiseWriteError();
        throw EncoderError(path_, sf_strerror(nullptr));
    }
    if (format == OutputFormat::Opus && settings.bitrate_kbps > 0) {
        // A rate asked for in kbit/s is kept at every moment, as MP3 keeps it.
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(file_.get(), SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        if (sf_error(file_.get()) != SF_ERR_NO_ERROR) {
            throw EncoderError(path_, sf_strerror(file_.get()));
        }
    }
    if (format != OutputFormat::Flac) {
        Command(SFC_SET_COMPRESSION_LEVEL, CompressionLevel(format, sample_rate, settings));
    }
    SetTags(settings.tags);
}

// Vorbis comments, written with the stream's headers before the first sample.
void SoundFileWriter::SetTags(const FileTags& tags) {
    const std::array<std::pair<int, const std::string*>, 6> fields = {{
        {SF_STR_TITLE, &tags.title},
        {SF_STR_ARTIST, &tags.artist},
        {SF_STR_ALBUM, &tags.album},
        {SF_STR_COMMENT, &tags.comment},
        {SF_STR_DATE, &tags.year},
        {SF_STR_TRACKNUMBER, &tags.track},
    }};
    for (const auto& [field, text] : fields) {
        if (!text->empty() && sf_set_string(file_.get(), field, text->c_str()) != 0) {
            throw EncoderError(path_, sf_strerror(file_.get()));
        }
    }
}

void SoundFileWriter::RaiseWriteError() const {
    if (io_.write_error != 0) {
        throw IoErrorFromErrno(io_.write_error, path_);
    }
}

// Fits only commands that take a double and answer SF_TRUE; the bit rate mode takes an int, so the
// constructor sends it directly.
void SoundFileWriter::Command(int command, double value) {
    if (sf_command(file_.get(), command, &value, sizeof value) != SF_TRUE) {
        throw EncoderError(path_, sf_strerror(file_.get()));
    }
}

void SoundFileWriter::WriteSamples(std::span<const std::int16_t> samples) {
    if (!file_) {
        throw EncoderError(path_, Tr("the file is closed"));
    }
    // 40000 samples go out as blocks of 16384, 16384 and 7232. An empty span writes nothing and
    // leaves written_ as it was.
    while (!samples.empty()) {
        const std::size_t size = std::min(samples.size(), kLargestWrite);
        const auto count = static_cast<sf_count_t>(size);
        const sf_count_t written = sf_write_short(file_.get(), samples.data(), count);
        // Asked before the count, since the encoder can accept every sample of a block and still
        // have failed to write a finished page.
        RaiseWriteError();
        if (written != count) {
            throw EncoderError(path_, sf_strerror(file_.get()));
        }
        written_ += count;
        samples = samples.subspan(size);
    }
}

void SoundFileWriter::WriteSilence(std::int64_t count) {
    static constexpr std::array<std::int16_t, kLargestWrite> kZeros{};
    while (count > 0) {
        // The smaller value is taken in 64 bits, so that a long silence is not cut short where
        // size_t is narrower. A count of zero or less never gets here.
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(kZeros.size())));
        WriteSamples(std::span(kZeros.data(), size));
        count -= static_cast<std::int64_t>(size);
    }
}

// libsndfile writes nothing of a FLAC file without samples until its header is asked
// for, and ends an Opus stream without packets in a way no decoder opens: that one gets the
// shortest stream there is, one sample of silence.
void SoundFileWriter::EndEmptyStream() {
    if (format_ == OutputFormat::Opus) {
        const std::int16_t silence = 0;
        WriteSamples(std::span(&silence, 1));
        return;
    }
    if (format_ == OutputFormat::Flac) {
        sf_command(file_.get(), SFC_UPDATE_HEADER_NOW, nullptr, 0);
        if (sf_error(file_.get()) != SF_ERR_NO_ERROR) {
            throw EncoderError(path_, sf_strerror(file_.get()));
        }
    }
}

void SoundFileWriter::Close() {
    if (!file_) {
        return;
    }
    if (written_ == 0) {
        EndEmptyStream();
    }
    // Ownership is given up first, so that the destructor cannot close the stream a second time
    // when something below throws. The last pages may reach io_ only during this call, so held
    // bytes are written after it.
    const int error = sf_close(file_.release());
    io_.WriteHeld();
    if (error != 0 || io_.write_error != 0) {
        fd_.Reset();
        // With error at 0 a write must have failed, and this throws; the line below is reached
        // only with a libsndfile error.
        RaiseWriteError();
        throw EncoderError(path_, sf_error_number(error));
    }
    // close() can be the first to report a write that the system had put off, so its answer counts
    // as a failure of the file.
    if (::close(fd_.Release()) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

}  // namespace tolvek::cli
