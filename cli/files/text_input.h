#pragma once

#include <string>

namespace tolvek::cli {

// Opens an INPUT of the text command and looks at it, before any output is made for it:
// "-" (standard input) passes; anything else must be a regular file that can be read.
// Raises IoError for a file that cannot be opened and JobRefusedError for a folder, a pipe,
// a device or a socket; the message does not name the input, the caller does.
void CheckTextInput(const std::string& input);

}  // namespace tolvek::cli
