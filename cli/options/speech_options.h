#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tolvek::cli {

// The spoken answers as parsed: --speak, what is spoken (group, word or line; empty for the
// command's own), --repeat and the voice (empty for the run's language).
struct SpeechOptions {
    bool speak = false;
    std::string unit;
    bool repeat = false;
    std::string voice;
};

// Adds --speak, --speak-unit, --repeat and --voice to a command that keys a text or a lesson.
void AddSpeechOptions(CLI::App& command, SpeechOptions& options);

}  // namespace tolvek::cli
