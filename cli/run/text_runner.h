#pragma once

#include <vector>

#include "cli/files/written_file.h"
#include "cli/plan/run_plan.h"
#include "cli/process/standard_streams.h"
#include "cli/run/jobs.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// Looks at every input first, then keys the readable texts in turn. An input that cannot be
// read is reported on stderr by its name and gets no file; a text that fails later is reported
// (by its name when there are several) and the others go on; returns whether all of them succeeded.
// A stop (StopError) ends the whole run, once every file begun is finished. With several texts
// or parts, the progress bar names the file it is on and shows the share of all texts done, by
// their sizes. Up to jobs encoders run at once: each file keyed goes on finishing beside the
// keyer, which goes on with the next file or text. Standard input as an input is refused when
// the run was started with it closed. A write into a pipe whose reader has gone ends the run
// with that failure (see broken_pipe.h), once every file begun is finished. What a text leaves
// out is told on stderr after it is keyed; with strict such a text is refused before its file.
bool KeyTexts(const std::vector<PlannedText>& texts, const GeneratorSettings& settings,
              const KeyingStyle& style, const PartChoice& parts, bool show_progress, int jobs,
              const StandardStreams& streams, WrittenFile& record, bool strict = false);

}  // namespace tolvek::cli
