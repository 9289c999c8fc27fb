#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/options/band_options.h"
#include "cli/options/command.h"
#include "cli/options/keying_options.h"
#include "cli/options/output_options.h"
#include "cli/options/practice_options.h"
#include "cli/options/speech_options.h"

namespace tolvek::cli {

// The options of every command as parsed, before any of them is checked against another.
struct ParsedOptions {
    Command command = Command::kString;
    std::int32_t tempo = 0;
    std::int32_t pitch = 0;
    std::int32_t volume = 0;
    std::string rate;
    bool rate_given = false;  // --rate on the command line, not its default
    std::int32_t seconds = 0;
    std::string output;
    std::vector<std::string> words;
    std::vector<std::string> inputs;
    std::optional<bool> progress;
    bool play = false;  // --play: heard on the sound server instead of written
    int jobs = 1;
    OutputOptions output_options;
    KeyingOptions keying;
    BandOptions band;
    PracticeOptions practice;
    SpeechOptions speech;
};

// tolvek-cli's command line: its four commands with their options and help, in the run's
// language. Parse raises CLI::ParseError (also for --help and --version), which app() tells.
class CommandLine {
public:
    // version is the one --version prints.
    explicit CommandLine(const char* version);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    void Parse(int argc, char** argv);

    const ParsedOptions& options() const noexcept { return options_; }
    CLI::App& app() noexcept { return app_; }

private:
    ParsedOptions options_;  // before app_, whose options are bound to it
    CLI::App app_;
};

}  // namespace tolvek::cli
