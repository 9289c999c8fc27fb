#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvek::test {

// Locales a program is run under. tolvek-cli speaks German under the first, English under the
// second.
inline constexpr const char* kGermanLocale = "de_DE.UTF-8";
inline constexpr const char* kEnglishLocale = "C.UTF-8";

// A program to run in a child process and what it is given.
struct Command {
    std::vector<std::string> args{};  // args[0] is the program, looked up on PATH without a '/'
    // This process's environment without the names in unset, environment set on top of it.
    std::map<std::string, std::string> environment{};
    std::vector<std::string> unset{};
    // The locale of the run, whatever the tester's (LC_ALL and LANG; LANGUAGE is unset unless
    // environment sets it): German unless told otherwise, as tolvek-cli's failures were first
    // asserted in the window's words.
    std::string locale = kGermanLocale;
    std::string stdin_path = "/dev/null";
    std::string folder{};  // the working folder; empty: this process's
    // Runs in the child just before the program starts, for limits that bind the child alone.
    std::function<void()> in_child{};
    int keep_fd = -1;  // a descriptor the program inherits
    // false: standard output and error go to /dev/null, for a server whose own children
    // could hold a pipe open after it has gone.
    bool capture = true;
};

// How a child process ended and what it wrote.
struct ProcessResult {
    int exit_code = -1;  // -1 when the process did not exit normally
    int signal = 0;      // the signal that ended it, or 0
    std::string out;     // empty unless captured
    std::string err;
    long peak_rss_kib = 0;  // from the rusage of the finished child
};

// A running child process, its standard output and error read as it writes them so that it
// never waits on a full pipe. Ended (TERM, then KILL) and reaped with the object.
class ChildProcess {
public:
    explicit ChildProcess(const Command& command);
    // Forks and runs body in the child instead of a program; its result is the exit code.
    explicit ChildProcess(const std::function<int()>& body);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const noexcept { return pid_; }

    void Signal(int signal_number) const;

    // Whether the child has set a handler of its own for the signal (from /proc).
    bool Catches(int signal_number) const;

    // Waits for the end.
    ProcessResult Wait();

    // The end, waiting at most timeout; nothing while the child still runs.
    std::optional<ProcessResult> WaitFor(std::chrono::milliseconds timeout);

private:
    class Output;

    void Start(const Command* command, const std::function<int()>* body);
    bool Reap(bool block);

    pid_t pid_ = -1;
    std::unique_ptr<Output> out_;
    std::unique_ptr<Output> err_;
    std::optional<ProcessResult> result_;
};

// Runs the command to its end.
ProcessResult RunProcess(const Command& command);

}  // namespace tolvek::test
