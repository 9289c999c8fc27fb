#include "cli/encode/mp3/lame_stream.h"

#include <algorithm>
#include <array>
#include <cstdarg>

#include "cli/encode/encoder_error.h"
#include "cli/encode/quality_levels.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek::cli {

namespace {

// LAME's algorithm quality (0 best, 9 fastest). A keyed tone has one partial and hard
// silences between; 7 keeps its on/off pattern and its off units as 5 does, at a quarter of
// the time: the search of the better levels gains nothing a sine needs.
constexpr int kAlgorithmQuality = 7;

// Samples handed to LAME at a time, and the room its answer can need (its own rule: 1.25
// times the samples and 7200 bytes).
constexpr std::size_t kLargestEncode = 16384;
constexpr std::size_t kEncodedRoom = kLargestEncode * 5 / 4 + 7200;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char32_t kReplacement = 0xFFFD;

// LAME's own chatter has no place on the command line's stderr.
void Quiet(const char* /*format*/, va_list /*arguments*/) {}

// The reason for a negative answer of LAME's encoding calls, put through Tr() where it is told.
const char* LameErrorText(int code) {
    switch (code) {
        case -1:
            return TrLater("the encoder's buffer was too small");
        case -2:
            return TrLater("the encoder ran out of memory");
        case -3:
            return TrLater("the encoder was not set up");
        case -4:
            return TrLater("the encoder's psychoacoustic model failed");
        default:
            return TrLater("the encoder failed");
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

LameStream::LameStream(const std::string& path, std::int32_t sample_rate,
                       const EncoderSettings& settings)
    : LameStream(path, sample_rate, settings, false) {}

LameStream::LameStream(const std::string& path, std::int32_t sample_rate,
                       const EncoderSettings& settings, bool wrapping)
    : path_(path), lame_(lame_init()), encoded_(kEncodedRoom) {
    if (!lame_) {
        throw EncoderError(path_, Tr(LameErrorText(-2)));
    }
    Configure(sample_rate, settings, wrapping);
}

LameWrapping LameStream::Wrapping(const std::string& path, std::int32_t sample_rate,
                                  const EncoderSettings& settings) {
    LameStream lame(path, sample_rate, settings, true);
    LameWrapping wrapping;
    const std::size_t tag_size = lame_get_id3v2_tag(lame.lame_.get(), nullptr, 0);
    wrapping.id3v2_tag.resize(tag_size);
    if (tag_size > 0 &&
        lame_get_id3v2_tag(lame.lame_.get(), wrapping.id3v2_tag.data(), tag_size) != tag_size) {
        throw EncoderError(path, Tr("the tag was refused"));
    }
    // LAME makes its info frame once it has made a frame.
    std::vector<unsigned char> frames;
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(lame.FrameSize()), 0);
    lame.Encode(silence, frames);
    lame.Flush(frames);
    const std::size_t size = lame_get_lametag_frame(lame.lame_.get(), nullptr, 0);
    wrapping.info_frame.resize(size);
    if (size > 0 &&
        lame_get_lametag_frame(lame.lame_.get(), wrapping.info_frame.data(), size) != size) {
        throw EncoderError(path, Tr("the encoder's info header is too large"));
    }
    return wrapping;
}

void LameStream::Configure(std::int32_t sample_rate, const EncoderSettings& settings,
                           bool wrapping) {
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
    if (wrapping) {
        lame_set_VBR(flags, vbr_abr);
        lame_set_VBR_mean_bitrate_kbps(flags, kbps);
        lame_set_VBR_min_bitrate_kbps(flags, kbps);
        lame_set_VBR_max_bitrate_kbps(flags, kbps);
        lame_set_VBR_hard_min(flags, 1);
    } else {
        lame_set_VBR(flags, vbr_off);
        lame_set_brate(flags, kbps);
    }
    lame_set_quality(flags, kAlgorithmQuality);
    // LAME's low-pass filter at the low bit rates lies below the pitches the command line
    // allows (5500 Hz at 11025 Hz and 16 kbit/s): it would take the tone itself away.
    lame_set_lowpassfreq(flags, -1);
    // A stream cut anywhere keeps no bits for later frames: each frame can be dropped alone.
    if (settings.without_silence) {
        lame_set_disable_reservoir(flags, 1);
    }
    lame_set_bWriteVbrTag(flags, wrapping ? 1 : 0);
    lame_set_write_id3tag_automatic(flags, 0);
    if (wrapping && !settings.tags.empty()) {
        SetTags(settings.tags);
    }
    Check(lame_init_params(flags), TrLater("the encoder refused its settings"));
}

void LameStream::SetTags(const FileTags& tags) {
    lame_global_flags* flags = lame_.get();
    id3tag_init(flags);
    id3tag_v2_only(flags);
    const std::array<std::pair<const char*, const std::string*>, 5> texts = {{
        {"TIT2", &tags.title},
        {"TPE1", &tags.artist},
        {"TALB", &tags.album},
        {"TYER", &tags.year},
        {"TRCK", &tags.track},
    }};
    for (const auto& [id, text] : texts) {
        if (!text->empty()) {
            Check(id3tag_set_textinfo_utf16(flags, id, Utf16Of(*text).data()),
                  TrLater("the tag was refused"));
        }
    }
    if (!tags.comment.empty()) {
        Check(id3tag_set_comment_utf16(flags, "eng", Utf16Of("").data(),
                                       Utf16Of(tags.comment).data()),
              TrLater("the tag was refused"));
    }
}

void LameStream::Check(int result, const char* what) const {
    if (result < 0) {
        throw EncoderError(path_, Tr(what));
    }
}

void LameStream::Append(int encoded, std::vector<unsigned char>& out) {
    Check(encoded, LameErrorText(encoded));
    out.insert(out.end(), encoded_.begin(), encoded_.begin() + encoded);
}

void LameStream::Encode(std::span<const std::int16_t> samples, std::vector<unsigned char>& out) {
    while (!samples.empty()) {
        const std::size_t size = std::min(samples.size(), kLargestEncode);
        Append(lame_encode_buffer(lame_.get(), samples.data(), nullptr, static_cast<int>(size),
                                  encoded_.data(), static_cast<int>(encoded_.size())),
               out);
        samples = samples.subspan(size);
    }
}

void LameStream::Flush(std::vector<unsigned char>& out) {
    Append(lame_encode_flush(lame_.get(), encoded_.data(), static_cast<int>(encoded_.size())), out);
}

std::int64_t LameStream::FrameSize() const {
    return lame_get_framesize(lame_.get());
}

std::int64_t LameStream::Frames() const {
    return lame_get_frameNum(lame_.get());
}

std::int64_t LameStream::Delay() const {
    return lame_get_encoder_delay(lame_.get());
}

}  // namespace tolvek::cli
