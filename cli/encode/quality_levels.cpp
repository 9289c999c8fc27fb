#include "cli/encode/quality_levels.h"

#include <algorithm>
#include <array>

namespace tolvek::cli {

namespace {

constexpr std::array<int, 14> kMpeg1Bitrates = {32,  40,  48,  56,  64,  80,  96,
                                                112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kMpeg2Bitrates = {8,  16, 24, 32,  40,  48,  56,
                                                64, 80, 96, 112, 128, 144, 160};
// LAME keeps MPEG-2.5 at 64 kbit/s and below.
constexpr std::array<int, 8> kMpeg25Bitrates = {8, 16, 24, 32, 40, 48, 56, 64};
constexpr std::int32_t kLowestMpeg1Rate = 32000;
constexpr std::int32_t kLowestMpeg2Rate = 16000;

}  // namespace

std::span<const int> Mp3Bitrates(std::int32_t sample_rate) {
    if (sample_rate >= kLowestMpeg1Rate) {
        return kMpeg1Bitrates;
    }
    if (sample_rate >= kLowestMpeg2Rate) {
        return kMpeg2Bitrates;
    }
    return kMpeg25Bitrates;
}

std::string Mp3BitratesText(std::int32_t sample_rate) {
    std::string text;
    for (const int rate : Mp3Bitrates(sample_rate)) {
        text += (text.empty() ? "" : ", ") + std::to_string(rate);
    }
    return text + " kbit/s";
}

int Mp3BitrateForQuality(std::int32_t sample_rate, int quality) {
    const std::span<const int> rates = Mp3Bitrates(sample_rate);
    // Every version's lowest rate keeps the elements (the off units 26 dB or more below the
    // tone); each level takes the next rate, MPEG-2.5 staying at its highest from level 7 on.
    const int index = std::clamp(quality, 0, static_cast<int>(rates.size()) - 1);
    return rates[static_cast<std::size_t>(index)];
}

int OpusBitrateForQuality(std::int32_t /*sample_rate*/, int quality) {
    constexpr std::array<int, 11> kBitrates = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
    return kBitrates[static_cast<std::size_t>(std::clamp(quality, 0, 10))];
}

// libsndfile spreads the level linearly over its Opus bit rates, 1 the lowest.
double OpusLevelOfBitrate(int kbps) {
    const int clamped = std::clamp(kbps, kLowestOpusBitrate, kHighestOpusBitrate);
    return 1.0 - static_cast<double>(clamped - kLowestOpusBitrate) /
                     static_cast<double>(kHighestOpusBitrate - kLowestOpusBitrate);
}

// Vorbis's lowest setting (the level 1) picks another mode at some rates and gave a larger
// file than the next (15.1 against 11.5 kbit/s at 22050 Hz): the levels stop short of it.
double VorbisLevelForQuality(int quality) {
    constexpr double kSmallestLevel = 0.9;
    return kSmallestLevel * (1.0 - static_cast<double>(std::clamp(quality, 0, 10)) / 10.0);
}

}  // namespace tolvek::cli
