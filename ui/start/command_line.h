#pragma once

#include <string>

namespace tolvek {

// The program's own options, read before Qt sees the command line: "--help" and "--version"
// print their text to stdout and the program ends without opening a window (and without a
// display). Every other argument is left to Qt ("-platform offscreen", say).
// Returns true when the program is done.
bool AnswerCommandLine(int argc, char* argv[]);

// "tolvek --help": what the program is, in German like its window.
std::string HelpText();

// "tolvek --version": the name and the version of the build.
std::string VersionText();

}  // namespace tolvek
