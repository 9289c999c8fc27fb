#pragma once

#include <string>

#include "synth/morse/keying_style.h"
#include "synth/text/left_out.h"

namespace tolvek::cli {

// What a text left out, in the run's language, a line for the characters without a code and
// one for the bytes not valid in the encoding, each beginning with name ("buch.txt"); empty
// when nothing was left out. A character that cannot be seen is shown by its number, U+00A0.
std::string LeftOutReport(const std::string& name, const LeftOutCharacters& left_out,
                          const KeyingStyle& style);

// Tells the report on standard error, on a line of its own after a progress bar.
void TellLeftOut(const std::string& name, const LeftOutCharacters& left_out,
                 const KeyingStyle& style, bool bar_shown = false);

// With strict, tells the report and refuses (JobRefusedError) a text that left something out.
void RefuseLeftOut(const std::string& name, const LeftOutCharacters& left_out,
                   const KeyingStyle& style, bool strict, bool bar_shown = false);

}  // namespace tolvek::cli
