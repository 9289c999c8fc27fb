/*
 * Finds where frames end in a byte stream that arrives in arbitrary pieces, and passes on a chosen
 * run of them. Each length is worked out from the frame's own header, which leads to the next
 * header; an incomplete tail waits in pending_ for the following call.
 */
#include "cli/encode/mp3/mp3_frame_range.h"

#include <algorithm>
#include <array>

namespace tolvek::cli {

namespace {

constexpr std::size_t kHeaderSize = 4;

// Layer III bit rates in kbit/s by their index: MPEG-1, then MPEG-2 and 2.5.
constexpr std::array<std::int64_t, 15> kMpeg1Rates = {0,   32,  40,  48,  56,  64,  80, 96,
                                                      112, 128, 160, 192, 224, 256, 320};
constexpr std::array<std::int64_t, 15> kMpeg2Rates = {0,  8,  16, 24,  32,  40,  48, 56,
                                                      64, 80, 96, 112, 128, 144, 160};
// Sample rates by their index: MPEG-1, MPEG-2, MPEG-2.5.
constexpr std::array<std::int64_t, 3> kMpeg1Hz = {44100, 48000, 32000};
constexpr std::array<std::int64_t, 3> kMpeg2Hz = {22050, 24000, 16000};
constexpr std::array<std::int64_t, 3> kMpeg25Hz = {11025, 12000, 8000};

}  // namespace

std::int64_t Mp3FrameLength(std::span<const unsigned char, 4> header) {
    const unsigned version = (header[1] >> 3) & 3U;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const unsigned layer = (header[1] >> 1) & 3U;    // 1: layer III
    const unsigned rate_index = header[2] >> 4;
    const unsigned hz_index = (header[2] >> 2) & 3U;
    // Besides wrong sync bits, version or layer, this turns away the indexes the tables cannot
    // serve: rate index 15 and sample rate index 3 lie past their ends, and rate index 0 gives no
    // length.
    if (header[0] != 0xFF || (header[1] & 0xE0U) != 0xE0U || version == 1 || layer != 1 ||
        rate_index == 0 || rate_index == 15 || hz_index == 3) {
        return 0;
    }
    const bool mpeg1 = version == 3;
    const std::int64_t kbps = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rate_index];
    const std::int64_t hz = (mpeg1 ? kMpeg1Hz : version == 2 ? kMpeg2Hz : kMpeg25Hz)[hz_index];
    const std::int64_t padding = (header[2] >> 1) & 1U;
    // The division rounds down: MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417
    // bytes, or 418 with the padding bit set.
    return (mpeg1 ? 144 : 72) * kbps * 1000 / hz + padding;
}

bool Mp3FrameRange::Take(std::span<const unsigned char> bytes, std::vector<unsigned char>& out) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (pending_.size() - at >= kHeaderSize) {
        const std::int64_t length =
            Mp3FrameLength(std::span<const unsigned char, 4>(pending_.data() + at, kHeaderSize));
        // A length of 0 would never move at forward. Returning here leaves pending_ uncut, so the
        // frames already appended to out would be found again by another call.
        if (length < static_cast<std::int64_t>(kHeaderSize)) {
            return false;
        }
        const auto size = static_cast<std::size_t>(length);
        if (pending_.size() - at < size) {
            break;
        }
        // With 8 skipped and a limit of 100, the frames numbered 8 to 107 from zero are kept.
        const bool kept = seen_ >= skipped_ && (!limit_ || kept_ < *limit_);
        if (kept) {
            const auto frame = pending_.begin() + static_cast<std::ptrdiff_t>(at);
            out.insert(out.end(), frame, frame + static_cast<std::ptrdiff_t>(size));
            ++kept_;
        }
        ++seen_;
        at += size;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

}  // namespace tolvek::cli
