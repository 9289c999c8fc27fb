#pragma once

#include "cli/plan/run_plan.h"
#include "cli/process/standard_streams.h"

namespace tolvek::cli {

// The exit statuses of a run that got past its command line.
inline constexpr int kExitJobFailed = 1;
inline constexpr int kExitSignalBase = 128;

// Carries out the plan: its string, tone, texts or lesson keyed into its files, stopped by a
// signal with the file it was on finished (exit 128 + the signal), every failure told on
// stderr in the run's language (exit 1). Returns the exit status.
int Run(const RunPlan& plan, const StandardStreams& streams);

}  // namespace tolvek::cli
