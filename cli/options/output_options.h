#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/encode/encoder_settings.h"
#include "cli/files/part_names.h"

namespace tolvek::cli {

// The command line's choices of output: format, quality, bit rate and tags on every command;
// the folder, chapters and splits of the text command.
struct OutputOptions {
    std::string format;  // empty: the extension of the output decides
    EncoderSettings encoder;
    bool quality_given = false;  // a format without levels refuses --quality
    std::string output_dir;
    PartChoice parts;
};

// Refuses an empty file or folder name (-o "") as a usage error, before any work.
const CLI::Validator& NonEmptyName();

// The output name that stands for standard output, as for GNU programs.
inline constexpr const char* kStandardOutputName = "-";

void AddFormatOptions(CLI::App& command, OutputOptions& options);
void AddTextOutputOptions(CLI::App& command, OutputOptions& options);

}  // namespace tolvek::cli
