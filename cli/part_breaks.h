#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "synth/text_reader.h"

namespace tolvek::cli {

// Where a text's files begin: at every line that begins with the chapter mark (the line
// goes to the new file), and at the first word gap after a file has reached its length (the
// gap ends the old file; the new one begins with the character after it). No file begins
// before its predecessor holds a sample.
//
// It reads the text itself, one character ahead of the job: the text job reports its
// progress once before each character it keys, and the report is where the break is asked for.
class PartBreaks {
public:
    // An empty mark keys no chapters; a length of 0 samples splits nothing.
    PartBreaks(const std::string& text_path, std::string chapter_mark, std::int64_t part_length);

    // Called before the job keys its next character, with the samples the current file
    // holds: true when that character begins a new file.
    bool BeforeCharacter(std::int64_t samples_in_part);

private:
    bool AtChapterMark() const;

    TextReader text_;
    std::deque<std::uint8_t> ahead_;
    std::string mark_;
    std::int64_t part_length_;
    bool first_ = true;
    std::uint8_t previous_ = 0;
};

}  // namespace tolvek::cli
