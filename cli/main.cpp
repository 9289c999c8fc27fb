// tolvek-cli: keys strings and text files as Morse code, or writes sine tones, into WAV
// files byte for byte as the window's commands do, or into FLAC, Ogg, Opus and MP3 files.
// It parses the command line, plans the run, and runs the plan.

#include "cli/messages/i18n.h"
#include "cli/options/command_line.h"
#include "cli/plan/run_planner.h"
#include "cli/process/standard_streams.h"
#include "cli/run/run.h"

namespace {

constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    namespace cli = tolvek::cli;
    const cli::StandardStreams streams = cli::HoldStandardStreams();
    cli::UseLocaleLanguage();
    cli::CommandLine command_line(TOLVEK_VERSION);
    cli::RunPlan plan;
    try {
        command_line.Parse(argc, argv);
        plan = cli::PlanRun(command_line.options());
    } catch (const CLI::ParseError& error) {
        const int code = command_line.app().exit(error);
        return code == 0 ? 0 : kExitUsage;
    }
    return cli::Run(plan, streams);
}
