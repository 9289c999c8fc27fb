#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/output_format.h"

namespace tolvek::cli {

// The serial number of a file's Ogg stream, from what makes its bytes: the format, the sample
// rate, the quality, the bit rate, the tags and the part's number. The same options give the
// same file, and the parts of one text, which may be played as one chained stream, each a
// stream of its own.
std::uint32_t OggStreamSerial(OutputFormat format, std::int32_t sample_rate,
                              const EncoderSettings& settings);

// Gives every Ogg page that passes through it one serial number, with the page's checksum
// made anew: libsndfile draws the serial at random, so that no two runs wrote the same bytes.
// Bytes come in as the encoder writes them; a page goes on once it is whole.
class OggPageStamp {
public:
    explicit OggPageStamp(std::uint32_t serial) : serial_(serial) {}

    // The pages that bytes complete, stamped, valid until the next call; the rest of a page
    // waits for its next bytes.
    std::string_view Take(std::span<const char> bytes);

    // Bytes of a page that is not whole yet.
    std::size_t held() const noexcept { return held_.size() - given_; }

    // What is held, as it came: the end of a stream cut short.
    std::string Release();

private:
    std::uint32_t serial_;
    std::string held_;
    // The stamped pages at held_'s front that the last Take gave out.
    std::size_t given_ = 0;
};

}  // namespace tolvek::cli
