/*
 * Puts the built program's path in front of the arguments and passes them with the run's settings
 * on to RunProcess.
 */
#include "cli_runner.h"

#include <utility>

namespace tolvek::test {

ProcessResult RunCli(std::vector<std::string> args, const CliRun& run) {
    args.insert(args.begin(), TOLVEK_CLI_PATH);
    return RunProcess({.args = std::move(args),
                       .locale = run.locale,
                       .stdin_path = run.stdin_path,
                       .folder = run.folder});
}

}  // namespace tolvek::test
