#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/output_format.h"
#include "cli/files/part_names.h"
#include "cli/lesson/lesson_plan.h"
#include "cli/options/command.h"
#include "cli/speech/speech_choice.h"
#include "synth/band/band_conditions.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// What the files of a job are: their format and, for the encoded ones, quality, bit rate and
// tags; the band conditions the keyed sound passes on its way to them; and the spoken answers.
struct OutputChoice {
    OutputFormat format = OutputFormat::Wav;
    EncoderSettings encoder;
    BandConditions band;
    SpeechChoice speech;
};

// One text of the text command: INPUT ("-" for standard input) and the file it goes to.
// An EPUB book among them is parted by its table of contents unless its file is a device or
// a pipe.
struct PlannedText {
    std::string input;
    std::string output;
    OutputChoice choice;
    bool book = false;
    bool parted_by_contents = false;
};

// A whole run as the command line asks for it, checked before any file is touched: what is
// keyed, with which settings and keying, into which files of which formats.
struct RunPlan {
    Command command = Command::kString;
    GeneratorSettings settings;
    KeyingStyle style;
    int jobs = 1;         // encoders at work at once
    bool strict = false;  // a text that leaves characters out is refused, not keyed

    // string, sine and practice: the one sound file and what it is.
    std::string output;
    OutputChoice choice;
    bool to_standard_output = false;  // -o -

    std::string text;  // string: its words joined by single spaces

    // --play, and the play command: heard on the sound server, with these band conditions;
    // no file is written but a lesson's key where --key names one.
    bool play = false;
    BandConditions band;
    std::vector<std::string> inputs;  // text --play: the texts in turn

    // text: every input with its file, how each is spread over parts, and the progress bar.
    std::vector<PlannedText> texts;
    PartChoice parts;
    bool show_progress = false;

    // practice: what the lesson is drawn from, with which seed, and where its key goes.
    LessonPlan lesson;
    std::uint64_t seed = 0;
    std::string key_path;
};

}  // namespace tolvek::cli
