#pragma once

#include <string>
#include <vector>

#include "synth/band/band_conditions.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The commands' jobs played on the sound server instead of written (--play). Each connects
// first, so that a run
// without a sound server ends before any work with the one message of PulsePlayback. On a
// terminal that is standard input and not read as text, its keys act between characters
// (PlayControl); q ends the run as its end does. A stop signal drops the sound (StopError).
// A --wpm speed is keyed as the tempo it stands for, so that the keys can change it.

void PlayString(const std::string& text, const GeneratorSettings& settings,
                const KeyingStyle& style, const BandConditions& band);

void PlaySine(const GeneratorSettings& settings);

// Each input in turn, all of them looked at first: an input that cannot be read is reported
// by its name and nothing is played (false). "-" plays standard input's lines as it gives them.
bool PlayTexts(const std::vector<std::string>& inputs, const GeneratorSettings& settings,
               const KeyingStyle& style, const BandConditions& band);

// A lesson: its answer key written to key_path first when one is named, else printed on
// standard output once the lesson has been played or quit; the sound keys keyed, the lesson
// as it is keyed (its numbers cut where asked).
void PlayLesson(const std::string& lesson, const std::string& keyed, const std::string& key_path,
                const GeneratorSettings& settings, const KeyingStyle& style,
                const BandConditions& band);

}  // namespace tolvek::cli
