#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tolvek::cli {

// The constant bit rates (kbit/s) that layer III takes at a sample rate: those of MPEG-1 from
// 32000 Hz up, else those of MPEG-2 and MPEG-2.5.
std::span<const int> Mp3Bitrates(std::int32_t sample_rate);

// "8, 16, 24, ... kbit/s" for a usage message.
std::string Mp3BitratesText(std::int32_t sample_rate);

// What each --quality level means for each lossy format, per sample rate: the level 0 is the
// smallest file that still keeps every element of a keyed tone, and each level above gives a
// larger file.

// The MP3 bit rate (kbit/s) of a quality level.
int Mp3BitrateForQuality(std::int32_t sample_rate, int quality);

// The Opus bit rates that libsndfile can set, and the one of a quality level (kbit/s).
inline constexpr int kLowestOpusBitrate = 6;
inline constexpr int kHighestOpusBitrate = 256;
int OpusBitrateForQuality(std::int32_t sample_rate, int quality);

// libsndfile's compression level (0 the best sound, 1 the smallest file) that gives an Opus
// bit rate.
double OpusLevelOfBitrate(int kbps);

// libsndfile's compression level for Vorbis at a quality level.
double VorbisLevelForQuality(int quality);

}  // namespace tolvek::cli
