#pragma once

namespace tolvek::cli {

// Which standard streams the program was started with. A closed one (`<&-`, `>&-`) holds no
// text and takes no file: standard input read as "-" would read whatever file took its
// number, and a message to a closed standard error would go into an output file.
struct StandardStreams {
    bool input_open = true;
    bool output_open = true;
};

// Looks at descriptors 0, 1 and 2, first thing, before any file is opened. A closed standard
// input or error gets /dev/null in its place for the whole run, so that no file of the run
// takes its number; a closed standard output is left closed, so that /dev/stdout still
// leads nowhere.
StandardStreams HoldStandardStreams();

}  // namespace tolvek::cli
