#pragma once

#include <string>

namespace tolvek::cli {

// A message of the sound core, which speaks the window's German, in the run's language: each
// of its texts has an English message in the catalogs whose German is that very text. A
// text the core does not write is returned as it is.
std::string CoreMessage(const std::string& german);

}  // namespace tolvek::cli
