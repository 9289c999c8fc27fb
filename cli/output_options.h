#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_jobs.h"
#include "cli/encode/encoder_settings.h"
#include "synth/band/band_conditions.h"

namespace tolvek::cli {

// The command line's choices of output: format, quality, bit rate and tags on every command;
// the folder, chapters and splits of the text command.
struct OutputOptions {
    std::string format;  // empty: the extension of the output decides
    EncoderSettings encoder;
    bool quality_given = false;  // a format without levels refuses --quality
    std::string output_dir;
    PartChoice parts;
    BandConditions band;
};

// Refuses an empty file or folder name (-o "") as a usage error, before any work.
const CLI::Validator& NonEmptyName();

// The output name that stands for standard output, as for GNU programs.
inline constexpr const char* kStandardOutputName = "-";

// The path an output name is written to: "-" is standard output, written as /dev/stdout is
// (streamed, and WAV and FLAC refused on a pipe); any other name is itself.
std::string OutputPathOf(const std::string& name);

// Refuses, as a usage error before any work, an output that is the input: the same path, or
// the same file reached another way (a symbolic link, a hard link), which it would replace.
// The option is the one the usage error blames.
void RefuseOutputOverInput(const char* option, const std::string& output, const std::string& input);

void AddFormatOptions(CLI::App& command, OutputOptions& options);
void AddTextOutputOptions(CLI::App& command, OutputOptions& options);

// The format and encoder settings for the file at path: --format, else the path's extension.
// Raises a usage error (CLI::ValidationError) for an extension that names no format or
// another one than --format, for a sample rate the format cannot take, for a bit rate or a
// quality it cannot take or tags on a WAV file, before any file is made.
OutputChoice ChooseOutput(const std::string& path, const OutputOptions& options,
                          std::int32_t sample_rate);

// One text of the text command: INPUT ("-" for standard input) and the file it goes to.
struct PlannedText {
    std::string input;
    std::string output;
    OutputChoice choice;
};

// The file for every input: -o for a single one, else beside the input or in --output-dir,
// named by the rule of the WAV file with the format's extension. Raises usage errors for -o
// with several inputs, for standard input without -o or --format with --output-dir, for
// two inputs that would write the same file, and for an output, or a numbered part that
// stands already, that is another text's input (an input's own output is the job's to refuse).
std::vector<PlannedText> PlanTexts(const std::vector<std::string>& inputs,
                                   const std::string& output, const OutputOptions& options,
                                   std::int32_t sample_rate);

}  // namespace tolvek::cli
