#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// How a text is spread over several files; all zero keys one file.
struct PartChoice {
    std::string chapter_mark;
    std::int32_t split_minutes = 0;

    bool parted() const { return !chapter_mark.empty() || split_minutes > 0; }
};

// Makes the output for one file at path.
using OutputMaker = std::function<std::unique_ptr<JobOutput>(const std::string& path)>;

// The digits of a part's number at the least: NAME-01.EXT.
inline constexpr int kNarrowestPartNumber = 2;

// NAME-07.EXT for the path NAME.EXT, number 7 and width 2.
std::string PartPath(const std::string& path, int number, int width);

// Whether candidate is, or may become, one of the numbered files of path: NAME-, two digits or
// more and .EXT, in the same folder.
bool MayBePartOf(const std::string& candidate, const std::string& path);

}  // namespace tolvek::cli
