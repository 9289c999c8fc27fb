#pragma once

#include <string>

namespace tolvek::cli {

// What --version prints: "tolvek-cli 0.1.0" and the licence, as GNU programs tell it, in the
// run's language.
std::string VersionText(const std::string& program, const std::string& version);

}  // namespace tolvek::cli
