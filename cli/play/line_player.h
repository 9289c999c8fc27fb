#pragma once

#include "cli/play/pulse_playback.h"
#include "synth/band/band_conditions.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The play command: the lines of fd, each keyed as soon as it is complete (or the input
// ends), with a word gap after each, into one stream on playback; the sound of a line plays
// out while the next is awaited. A line with a malformed "|" command is reported and left out.
// When fd is a terminal in the foreground, its keys (PlayControl) act while a line is keyed,
// and it takes lines again once the line is keyed. Settings and style as PlayString keys them.
// Returns false when q ended it, true at the input's end.
bool PlayLines(int fd, PulsePlayback& playback, GeneratorSettings settings, KeyingStyle style,
               const BandConditions& band);

}  // namespace tolvek::cli
