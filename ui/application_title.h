#pragma once

#include <string>
#include <string_view>

namespace tolvek {

// The application's title formed from its program file: the name without folder and
// without everything from its first ".", every later letter in lower case and the first
// one in upper case, since program files here are named in lower case
// ("/usr/bin/MORSE.V2.EXE" gives "Morse", "/usr/bin/tolvek" gives "Tolvek").
std::string ApplicationTitle(std::string_view program_path);

}  // namespace tolvek
