#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/output_format.h"
#include "cli/written_file.h"
#include "synth/generator_settings.h"
#include "synth/keying_style.h"
#include "synth/morse_jobs.h"
#include "synth/morse_output.h"

namespace tolvek::cli {

// What the files of a job are: their format and, for the lossy ones, the quality.
struct OutputChoice {
    OutputFormat format = OutputFormat::Wav;
    int quality = 0;
};

// How a text is spread over several files; all zero keys one file.
struct PartChoice {
    std::string chapter_mark;
    std::int32_t split_minutes = 0;

    bool parted() const { return !chapter_mark.empty() || split_minutes > 0; }
};

// The output for one file: the window's WAV writer or an encoder.
std::unique_ptr<MorseOutput> MakeOutput(const std::string& path, const OutputChoice& choice);

// The three jobs of the command line. Each is stopped by a signal at the next character or
// sample (StopError) with its file finished for what it holds, and notes in record the file
// it is on.
void KeyString(const std::string& path, const std::string& text, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, WrittenFile& record);

void WriteSine(const std::string& path, const GeneratorSettings& settings,
               const OutputChoice& choice, WrittenFile& record);

// Keys the text at text_path into output_path, or into its numbered parts.
void KeyText(const std::string& text_path, const std::string& output_path,
             const GeneratorSettings& settings, const KeyingStyle& style,
             const OutputChoice& choice, const PartChoice& parts, const ProgressSink& progress,
             WrittenFile& record);

}  // namespace tolvek::cli
