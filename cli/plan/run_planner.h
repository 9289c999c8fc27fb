#pragma once

#include "cli/options/command_line.h"
#include "cli/plan/run_plan.h"

namespace tolvek::cli {

// The run the options ask for, every option checked against the others in this one place:
// raises CLI::ValidationError, a usage error, for anything no job could do (a rate, pitch,
// format, bit rate, tag, file name or lesson that does not fit the rest), before any file is
// touched.
RunPlan PlanRun(const ParsedOptions& options);

}  // namespace tolvek::cli
