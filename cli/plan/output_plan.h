#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/options/output_options.h"
#include "cli/plan/run_plan.h"

namespace tolvek::cli {

// The path an output name is written to: "-" is standard output, written as /dev/stdout is
// (streamed, and WAV and FLAC refused on a pipe); any other name is itself.
std::string OutputPathOf(const std::string& name);

// Refuses, as a usage error before any work, an output that is the input: the same path, or
// the same file reached another way (a symbolic link, a hard link), which it would replace.
// The option is the one the usage error blames.
void RefuseOutputOverInput(const char* option, const std::string& output, const std::string& input);

// The format and encoder settings for the file at path: --format, else the path's extension.
// Raises a usage error (CLI::ValidationError) for an extension that names no format or
// another one than --format, for a sample rate the format cannot take, for a bit rate or a
// quality it cannot take or tags on a WAV file, before any file is made.
OutputChoice ChooseOutput(const std::string& path, const OutputOptions& options,
                          const BandConditions& band, std::int32_t sample_rate);

// The file for every input: -o for a single one, else beside the input or in --output-dir,
// named by the rule of the WAV file with the format's extension. Raises usage errors for -o
// with several inputs, for standard input without -o or --format with --output-dir, for
// two inputs that would write the same file, and for an output, or a numbered part that
// stands already, that is another text's input (an input's own output is the job's to refuse).
std::vector<PlannedText> PlanTexts(const std::vector<std::string>& inputs,
                                   const std::string& output, const OutputOptions& options,
                                   const BandConditions& band, std::int32_t sample_rate);

}  // namespace tolvek::cli
