#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::cli {

// A whole number from lowest to highest, refused in the run's language.
CLI::Validator InRange(std::int64_t lowest, std::int64_t highest);

// A whole number from lowest up, for an option whose upper bound depends on another one and
// is checked with it; past guard it is refused as too large.
CLI::Validator AtLeast(std::int64_t lowest, std::int64_t guard);

// A number from lowest to highest, fractions allowed, refused in the run's language.
CLI::Validator InDecimalRange(double lowest, double highest);

// A whole number from 0 to the largest 64-bit one, refused in the run's language (CLI11 would
// take -1 or a longer number and wrap it).
CLI::Validator Unsigned64();

// One of the given words, letter case aside; the value becomes the word as given here.
CLI::Validator OneOf(std::vector<std::string> words);

}  // namespace tolvek::cli
