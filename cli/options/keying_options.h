#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "cli/options/on_air_options.h"
#include "synth/morse/keying_style.h"

namespace tolvek::cli {

// The learners' keying options as parsed; a text left empty was not given.
struct KeyingOptions {
    std::int32_t words_per_minute = 0;
    std::string spacing;
    std::int32_t farnsworth_wpm = 0;
    std::int32_t ramp_ms = 0;
    std::string charset;
    std::string encoding;
    std::string paragraph;
    std::string map_file;
    bool strict = false;
    bool commands = false;
    std::int32_t word_space = 0;
    std::int32_t lead_in_ms = 0;
    std::int32_t lead_out_ms = 0;
    std::int32_t qrq_minutes = 0;
    OnAirOptions on_air;
};

// Adds --wpm, --spacing, --farnsworth, --ramp, --charset, --encoding, --map, --strict,
// --paragraph, --commands, --word-space, --lead-in, --lead-out, --qrq and the on-air options to
// a command that already has --tempo; --wpm and --tempo exclude each other.
void AddKeyingOptions(CLI::App& command, KeyingOptions& options);

// The style the parsed options ask for, given the --tempo of the command, with the rows of
// the --map file. Raises CLI::ValidationError for options that contradict each other and for
// a map file that cannot be read or has a malformed row, named by its line.
KeyingStyle KeyingStyleFrom(const KeyingOptions& options, std::int32_t tempo);

}  // namespace tolvek::cli
