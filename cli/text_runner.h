#pragma once

#include <vector>

#include "cli/cli_jobs.h"
#include "cli/output_options.h"
#include "cli/parts/written_file.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// Looks at every input first, then keys the readable texts in turn. An input that cannot be
// read is reported on stderr by its name and gets no file; a text that fails later is reported
// (by its name when there are several) and the others go on; returns whether all of them succeeded.
// A stop (StopError) ends the whole run. With several texts or parts, the progress bar names the
// file it is on and shows the share of all texts done, by their sizes.
bool KeyTexts(const std::vector<PlannedText>& texts, const GeneratorSettings& settings,
              const KeyingStyle& style, const PartChoice& parts, bool show_progress,
              WrittenFile& record);

}  // namespace tolvek::cli
