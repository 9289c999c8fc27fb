#pragma once

#include <exception>
#include <string>

namespace tolvek::cli {

// The line a job failure is reported with: the window's message, except that the conditions
// met when whole folders of books are written, a full disk or a file too large for its file
// system, are named in words where the window shows the system's number ("E/A-Fehler 28").
// An I/O error met once output was being written names that file; any other failure is
// named by name ("a.txt: "), when there is one.
std::string FailureText(const std::exception& failure, const std::string& output = {},
                        const std::string& name = {});

}  // namespace tolvek::cli
