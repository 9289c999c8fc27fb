#pragma once

#include <CLI/CLI.hpp>

namespace tolvek::cli {

// The command line reader's own words in the run's language: the headings and labels of the
// help, the help option, the group of options and what a wrong command line is answered with.
// Called before the commands and options are added, which take these over.
void SpeakRunLanguage(CLI::App& app);

}  // namespace tolvek::cli
