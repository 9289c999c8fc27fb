#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::cli {

// A file of a playlist: its name beside the playlist, its title and its length.
struct PlaylistEntry {
    std::string file;
    std::string title;
    std::int64_t samples = 0;
};

// The extended M3U text of the entries, in UTF-8: #EXTM3U, then for each file an #EXTINF line
// with its length in whole seconds (rounded half to even) and its title, and its name.
std::string PlaylistText(const std::vector<PlaylistEntry>& entries, std::int32_t sample_rate);

// Writes the playlist at path under an unfinished name, renamed over path once complete.
void WritePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries,
                   std::int32_t sample_rate);

}  // namespace tolvek::cli
