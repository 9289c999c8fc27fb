#pragma once

#include <string>
#include <string_view>

namespace tolvek {

// The application's title formed from its program file: the name without folder and
// without everything from its first ".", its first letter as it stands and every later one
// in lower case ("/usr/bin/MORSE.V2.EXE" gives "Morse", "/usr/bin/tolvek" gives "tolvek").
std::string ApplicationTitle(std::string_view program_path);

}  // namespace tolvek
