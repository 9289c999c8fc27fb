#pragma once

#include "cli/encode/file_tags.h"

namespace tolvek::cli {

// --quality: 0 the smallest file, 10 the best sound; the default keeps a keyed tone clean.
inline constexpr int kLowestQuality = 0;
inline constexpr int kHighestQuality = 10;
inline constexpr int kDefaultQuality = 1;

// How an encoded file is made: its quality, or a bit rate that overrides it, and its tags.
struct EncoderSettings {
    int quality = kDefaultQuality;
    int bitrate_kbps = 0;  // 0: the quality's own rate
    FileTags tags;
    int part = 0;  // the file's number among the parts of one text; 0: the whole text
    // The sound has no silence to cut in: a band's noise fills every one.
    bool without_silence = false;
};

}  // namespace tolvek::cli
