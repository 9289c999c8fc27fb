#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth/morse/character_mapping.h"

namespace tolvek::cli {

// A map file that cannot be used: the line it fails at (0 for the file itself) and what is
// wrong, in the run's language.
class MapFileError : public std::runtime_error {
public:
    MapFileError(std::int64_t line, const std::string& problem)
        : std::runtime_error(problem), line_(line) {}

    std::int64_t line() const noexcept { return line_; }

private:
    std::int64_t line_;
};

// The rows of a --map file, in UTF-8, one a line: a character (or its number, as U+20AC),
// white space, and what it keys: characters that have a Morse code, a space between them a
// word gap, nothing for nothing. A line that is blank or begins with "#" is no row. Raises
// MapFileError at the first malformed row.
std::vector<MapRow> ReadMapFile(const std::string& path);

}  // namespace tolvek::cli
