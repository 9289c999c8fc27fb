#pragma once

#include <string>
#include <vector>

namespace tolvek::test {

struct ProcessResult {
    int exit_code = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
    long peak_rss_kib = 0;  // from the rusage of the finished child
};

// Runs args[0] with args in a child process, stdout and stderr captured in files inside
// capture_folder, and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& capture_folder);

}  // namespace tolvek::test
