#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tolvek::cli {

// What tolvek-cli says about a command line it cannot take, in the run's language: the
// command line reader's own findings said anew, the program's own passed on, and the
// pointer to --help. The arguments that app took for no option are named first, in the
// order given, also where they leave a required argument missing.
std::string UsageErrorText(const CLI::App& app, const CLI::Error& error);

}  // namespace tolvek::cli
