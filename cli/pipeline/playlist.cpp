/*
 * Turns the list of finished parts into playlist text and puts it in a file that appears at its
 * path only when Commit is reached.
 */
#include "cli/pipeline/playlist.h"

#include "cli/files/unfinished_file.h"
#include "cli/lesson/written_text.h"

namespace tolvek::cli {

namespace {

std::int64_t RoundedSeconds(std::int64_t samples, std::int32_t sample_rate) {
    std::int64_t seconds = samples / sample_rate;
    const std::int64_t twice_rest = 2 * (samples % sample_rate);
    // Doubling the rest compares it with half a second without fractions. At 8000 Hz, 20000
    // samples are 2.5 seconds and stay at 2, while 28000 are 3.5 and become 4.
    if (twice_rest > sample_rate || (twice_rest == sample_rate && seconds % 2 == 1)) {
        ++seconds;
    }
    return seconds;
}

// A title on one line: a line end in it would end the #EXTINF line.
std::string OneLine(std::string title) {
    for (char& c : title) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return title;
}

}  // namespace

std::string PlaylistText(const std::vector<PlaylistEntry>& entries, std::int32_t sample_rate) {
    std::string text = "#EXTM3U\n";
    for (const PlaylistEntry& entry : entries) {
        text += "#EXTINF:" + std::to_string(RoundedSeconds(entry.samples, sample_rate)) + "," +
                OneLine(entry.title) + "\n" + entry.file + "\n";
    }
    return text;
}

void WritePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries,
                   std::int32_t sample_rate) {
    UnfinishedFile file(path);
    WriteTextFile(file.path(), PlaylistText(entries, sample_rate));
    file.Commit();
}

}  // namespace tolvek::cli
