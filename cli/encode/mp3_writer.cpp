#include "cli/encode/mp3_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>

#include "cli/encode/encoder_error.h"
#include "cli/encode/quality_levels.h"
#include "synth/text/utf8_decoder.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

// LAME's algorithm quality (0 best, 9 fastest). A keyed tone has one partial and hard
// silences between; 7 keeps its on/off pattern and its off units as 5 does, at two thirds of
// the time: the search of the better levels gains nothing a sine needs.
constexpr int kAlgorithmQuality = 7;

// Samples handed to LAME at a time, and the room its answer can need (its own rule: 1.25
// times the samples and 7200 bytes).
constexpr std::size_t kLargestEncode = 16384;
constexpr std::size_t kEncodedRoom = kLargestEncode * 5 / 4 + 7200;

// LAME's info header is one frame: at most 1441 bytes at 320 kbit/s and 32000 Hz.
constexpr std::size_t kInfoHeaderRoom = 2880;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char32_t kReplacement = 0xFFFD;

// LAME's own chatter has no place on the command line's stderr.
void Quiet(const char* /*format*/, va_list /*arguments*/) {}

// The reason for a negative answer of LAME's encoding calls, in English as libsndfile's own
// reasons are: the translation lives a layer above.
const char* LameErrorText(int code) {
    switch (code) {
        case -1:
            return "the encoder's buffer was too small";
        case -2:
            return "the encoder ran out of memory";
        case -3:
            return "the encoder was not set up";
        case -4:
            return "the encoder's psychoacoustic model failed";
        default:
            return "the encoder failed";
    }
}

// UTF-8 as LAME takes UTF-16: a byte order mark first, a zero at the end.
std::vector<unsigned short> Utf16Of(const std::string& text) {
    std::vector<unsigned short> units = {kByteOrderMark};
    Utf8Decoder decoder;
    const auto add = [&units](char32_t c) {
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(static_cast<unsigned short>(0xD800 + (c >> 10)));
            units.push_back(static_cast<unsigned short>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<unsigned short>(c));
        }
    };
    for (const char byte : text) {
        const Utf8Step step = decoder.Feed(static_cast<std::uint8_t>(byte));
        if (step.invalid) {
            add(kReplacement);
        }
        if (step.character) {
            add(*step.character);
        }
    }
    if (decoder.Pending()) {
        add(kReplacement);
    }
    units.push_back(0);
    return units;
}

}  // namespace

Mp3Writer::Mp3Writer(std::string path, std::int32_t sample_rate, const EncoderSettings& settings)
    : path_(std::move(path)), encoded_(kEncodedRoom) {
    fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd_.is_open()) {
        ThrowIoErrorFromErrno(path_);
    }
    seekable_ = ::lseek(fd_.get(), 0, SEEK_CUR) >= 0;
    lame_.reset(lame_init());
    if (!lame_) {
        throw EncoderError(path_, LameErrorText(-2));
    }
    Configure(sample_rate, settings);
    WriteTags(settings.tags);
}

void Mp3Writer::Configure(std::int32_t sample_rate, const EncoderSettings& settings) {
    lame_global_flags* flags = lame_.get();
    lame_set_errorf(flags, Quiet);
    lame_set_debugf(flags, Quiet);
    lame_set_msgf(flags, Quiet);
    lame_set_num_channels(flags, 1);
    lame_set_mode(flags, MONO);
    lame_set_in_samplerate(flags, sample_rate);
    // Never resampled: the file keeps the rate asked for, whatever the bit rate.
    lame_set_out_samplerate(flags, sample_rate);
    const int kbps = settings.bitrate_kbps > 0
                         ? settings.bitrate_kbps
                         : Mp3BitrateForQuality(sample_rate, settings.quality);
    lame_set_VBR(flags, vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(flags, kbps);
    lame_set_VBR_min_bitrate_kbps(flags, kbps);
    lame_set_VBR_max_bitrate_kbps(flags, kbps);
    lame_set_VBR_hard_min(flags, 1);
    lame_set_quality(flags, kAlgorithmQuality);
    // The info header's frame is reserved at the start only where it can be filled in later.
    lame_set_bWriteVbrTag(flags, seekable_ ? 1 : 0);
    lame_set_write_id3tag_automatic(flags, 0);
    if (!settings.tags.empty()) {
        id3tag_init(flags);
        id3tag_v2_only(flags);
        const std::array<std::pair<const char*, const std::string*>, 5> texts = {{
            {"TIT2", &settings.tags.title},
            {"TPE1", &settings.tags.artist},
            {"TALB", &settings.tags.album},
            {"TYER", &settings.tags.year},
            {"TRCK", &settings.tags.track},
        }};
        for (const auto& [id, text] : texts) {
            if (!text->empty()) {
                Check(id3tag_set_textinfo_utf16(flags, id, Utf16Of(*text).data()),
                      "the tag was refused");
            }
        }
        if (!settings.tags.comment.empty()) {
            Check(id3tag_set_comment_utf16(flags, "eng", Utf16Of("").data(),
                                           Utf16Of(settings.tags.comment).data()),
                  "the tag was refused");
        }
    }
    Check(lame_init_params(flags), "the encoder refused its settings");
}

void Mp3Writer::Check(int result, const char* what) const {
    if (result < 0) {
        throw EncoderError(path_, what);
    }
}

void Mp3Writer::WriteTags(const FileTags& tags) {
    if (tags.empty()) {
        return;
    }
    const std::size_t size = lame_get_id3v2_tag(lame_.get(), nullptr, 0);
    std::vector<unsigned char> tag(size);
    if (size == 0 || lame_get_id3v2_tag(lame_.get(), tag.data(), tag.size()) != size) {
        throw EncoderError(path_, "the tag was refused");
    }
    WriteBytes(tag.data(), tag.size());
    first_frame_ = static_cast<std::int64_t>(size);
}

void Mp3Writer::WriteBytes(const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_.get(), bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw IoErrorFromErrno(written < 0 ? errno : ENOSPC, path_);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void Mp3Writer::WriteSamples(std::span<const std::int16_t> samples) {
    if (!fd_.is_open()) {
        throw EncoderError(path_, "the file is closed");
    }
    while (!samples.empty()) {
        const std::size_t size = std::min(samples.size(), kLargestEncode);
        const int encoded =
            lame_encode_buffer(lame_.get(), samples.data(), nullptr, static_cast<int>(size),
                               encoded_.data(), static_cast<int>(encoded_.size()));
        Check(encoded, LameErrorText(encoded));
        WriteBytes(encoded_.data(), static_cast<std::size_t>(encoded));
        samples = samples.subspan(size);
    }
}

void Mp3Writer::WriteSilence(std::int64_t count) {
    static constexpr std::array<std::int16_t, kLargestEncode> kZeros{};
    while (count > 0) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(kZeros.size())));
        WriteSamples(std::span(kZeros.data(), size));
        count -= static_cast<std::int64_t>(size);
    }
}

void Mp3Writer::WriteInfoHeader() {
    std::array<unsigned char, kInfoHeaderRoom> frame{};
    const std::size_t size = lame_get_lametag_frame(lame_.get(), frame.data(), frame.size());
    // LAME reserves no frame for the header where a frame is too small to hold it (8
    // kbit/s): that file plays, with the encoder's delay, as a pipe's does.
    if (size == 0) {
        return;
    }
    if (size > frame.size()) {
        throw EncoderError(path_, "the encoder's info header is too large");
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(fd_.get(), frame.data() + done, size - done,
                                         first_frame_ + static_cast<std::int64_t>(done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw IoErrorFromErrno(written < 0 ? errno : ENOSPC, path_);
        }
        done += static_cast<std::size_t>(written);
    }
}

void Mp3Writer::Close() {
    if (!fd_.is_open()) {
        return;
    }
    const int encoded =
        lame_encode_flush(lame_.get(), encoded_.data(), static_cast<int>(encoded_.size()));
    Check(encoded, LameErrorText(encoded));
    WriteBytes(encoded_.data(), static_cast<std::size_t>(encoded));
    if (seekable_) {
        WriteInfoHeader();
    }
    if (::close(fd_.Release()) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

}  // namespace tolvek::cli
