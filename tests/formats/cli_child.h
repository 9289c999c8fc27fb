#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tolvek::test {

// tolvek-cli as a child process: its standard input read from a file (or /dev/null), its
// standard output and error captured in files of capture_folder.
class CliChild {
public:
    CliChild(const std::vector<std::string>& args, const std::string& capture_folder,
             const std::string& stdin_path = "/dev/null");
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;
    ~CliChild();  // kills a child still running and reaps it

    void Signal(int signal_number) const;

    // Whether the child has set a handler of its own for the signal (from /proc).
    bool Catches(int signal_number) const;

    // Waits for the end; the exit code, or -1 when the child did not exit normally.
    int Wait();

    std::string Err() const;
    std::string Out() const;

private:
    pid_t pid_ = -1;
    std::string out_path_;
    std::string err_path_;
};

struct CliResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs tolvek-cli with args to its end.
CliResult RunCli(const std::vector<std::string>& args, const std::string& capture_folder,
                 const std::string& stdin_path = "/dev/null");

}  // namespace tolvek::test
