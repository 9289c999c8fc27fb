/*
 * Fills in an existing info frame with the totals of a finished stream, and supplies the checksum
 * used both for the sound and for the frame itself. The mark is located first, since every field
 * is addressed from it; the frame's own checksum is computed last, over the fields just written.
 */
#include "cli/encode/mp3/mp3_info_frame.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tolvek::cli {

namespace {

// Where the fields lie after the "Xing" or "Info" mark.
constexpr std::size_t kFramesField = 8;
constexpr std::size_t kBytesField = 12;
constexpr std::size_t kSeekTableField = 16;
constexpr std::size_t kLameExtension = 120;
// In the LAME extension.
constexpr std::size_t kDelayPaddingField = 21;
constexpr std::size_t kLengthField = 28;
constexpr std::size_t kSoundCrcField = 32;
constexpr std::size_t kTagCrcField = 34;
constexpr std::size_t kExtensionSize = 36;

constexpr std::uint32_t kLargest32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kLargestPadding = 0xFFF;

void PutBigEndian32(unsigned char* at, std::int64_t value) {
    // A total outside 32 bits is held at the nearest end of the range instead of wrapping round to
    // a misleading small number.
    const auto word = static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, kLargest32));
    at[0] = static_cast<unsigned char>(word >> 24);
    at[1] = static_cast<unsigned char>(word >> 16);
    at[2] = static_cast<unsigned char>(word >> 8);
    at[3] = static_cast<unsigned char>(word);
}

void PutBigEndian16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

// Where the mark is: right after the frame's header and side information.
std::size_t MarkOf(const std::vector<unsigned char>& frame) {
    // The bound also guarantees that the mark and the 156 bytes from it lie inside the frame,
    // which lets RewrittenInfoFrame index without checks of its own. A frame under 160 bytes is
    // not searched at all and ends in the throw.
    for (std::size_t at = 4; at + kLameExtension + kExtensionSize <= frame.size() && at < 64;
         ++at) {
        if (std::memcmp(&frame[at], "Xing", 4) == 0 || std::memcmp(&frame[at], "Info", 4) == 0) {
            return at;
        }
    }
    throw std::logic_error("LAME's info frame has no Xing mark");
}

}  // namespace

std::uint16_t LameCrc(std::span<const unsigned char> bytes, std::uint16_t crc) {
    static constexpr auto kTable = [] {
        std::array<std::uint16_t, 256> table{};
        for (unsigned n = 0; n < table.size(); ++n) {
            unsigned value = n;
            for (int bit = 0; bit < 8; ++bit) {
                // 0xA001 is 0x8005 with its bits reversed, matching the shift to the right. The
                // single byte 0x01, starting from 0, gives 0xC0C1.
                value = (value & 1U) != 0 ? (value >> 1) ^ 0xA001U : value >> 1;
            }
            table[n] = static_cast<std::uint16_t>(value);
        }
        return table;
    }();
    for (const unsigned char byte : bytes) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ byte) & 0xFFU]);
    }
    return crc;
}

std::vector<unsigned char> RewrittenInfoFrame(std::vector<unsigned char> frame,
                                              const Mp3StreamTotals& totals) {
    const std::size_t mark = MarkOf(frame);
    PutBigEndian32(&frame[mark + kFramesField], totals.frames);
    PutBigEndian32(&frame[mark + kBytesField], totals.bytes);
    std::copy(totals.seek_table.begin(), totals.seek_table.end(),
              frame.begin() + static_cast<std::ptrdiff_t>(mark + kSeekTableField));
    unsigned char* lame = &frame[mark + kLameExtension];
    // The delay stays LAME's, the 12 bits of padding become the whole stream's.
    const auto padding =
        static_cast<unsigned>(std::clamp<std::int64_t>(totals.padding, 0, kLargestPadding));
    // Delay and padding share three bytes, 12 bits each, so the middle byte keeps its upper half.
    // A delay of 576 (0x240) with a padding of 1000 (0x3E8) is stored as 0x24 0x03 0xE8.
    lame[kDelayPaddingField + 1] =
        static_cast<unsigned char>((lame[kDelayPaddingField + 1] & 0xF0U) | (padding >> 8));
    lame[kDelayPaddingField + 2] = static_cast<unsigned char>(padding);
    PutBigEndian32(lame + kLengthField, totals.bytes);
    PutBigEndian16(lame + kSoundCrcField, totals.sound_crc);
    const std::size_t checked = mark + kLameExtension + kTagCrcField;
    // This covers everything from the frame's first byte up to the checksum field: 190 bytes when
    // the mark is at 36. A field changed after this line would make it wrong.
    PutBigEndian16(lame + kTagCrcField, LameCrc(std::span(frame.data(), checked)));
    return frame;
}

}  // namespace tolvek::cli
