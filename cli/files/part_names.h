#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// Where a part of a text begins at a byte of it, and its heading: a book's chapter.
struct PartStart {
    std::uint64_t byte = 0;
    std::string heading;
};

// How a text is spread over several files; all zero keys one file. Starts, when more than
// one, begin a part each besides the chapter marks and the split.
struct PartChoice {
    std::string chapter_mark;
    std::int32_t split_minutes = 0;
    std::vector<PartStart> starts;
    bool playlist = false;  // NAME.m3u beside the parts

    bool parted() const { return !chapter_mark.empty() || split_minutes > 0 || starts.size() > 1; }
};

// Makes the output for one file at path.
using OutputMaker = std::function<std::unique_ptr<JobOutput>(const std::string& path)>;

// The digits of a part's number at the least: NAME-01.EXT.
inline constexpr int kNarrowestPartNumber = 2;

// NAME-07.EXT for the path NAME.EXT, number 7 and width 2.
std::string PartPath(const std::string& path, int number, int width);

// NAME.m3u beside NAME.EXT: the playlist of its parts.
std::string PlaylistPath(const std::string& path);

// Whether candidate is, or may become, one of the numbered files of path: NAME-, two digits or
// more and .EXT, in the same folder.
bool MayBePartOf(const std::string& candidate, const std::string& path);

}  // namespace tolvek::cli
