#pragma once

#include <string>
#include <vector>

#include "child_process.h"

namespace tolvek::test {

// How the built tolvek-cli is run: the locale, what it reads as standard input and its
// working folder.
struct CliRun {
    std::string locale = kGermanLocale;
    std::string stdin_path = "/dev/null";
    std::string folder{};  // empty: this process's
};

// Runs the built tolvek-cli with args to its end, its output and errors captured.
ProcessResult RunCli(std::vector<std::string> args, const CliRun& run = {});

}  // namespace tolvek::test
