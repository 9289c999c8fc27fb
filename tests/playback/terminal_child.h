#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvek::test {

// A program run on a terminal of its own (a pseudo-terminal), as its standard input, output
// and error and its controlling terminal, with the run in the foreground: keys can be typed
// into it. English messages; the environment on top of this process's. Killed and reaped
// with the object if it still runs.
class TerminalChild {
public:
    TerminalChild(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& environment);
    TerminalChild(const TerminalChild&) = delete;
    TerminalChild& operator=(const TerminalChild&) = delete;
    ~TerminalChild();

    // Types keys on the terminal.
    void Type(const std::string& keys) const;

    // Waits for the end, at most a minute, reading what it writes meanwhile; its exit code,
    // or nothing when it did not exit on its own.
    std::optional<int> Wait();

    // Reads what the program writes until text is among it, at most a minute; whether it is.
    bool AwaitWritten(const std::string& text);

    // What the program wrote on the terminal so far (with the terminal's echo of the keys).
    const std::string& written() const noexcept { return written_; }

private:
    void ReadWritten(int timeout_ms);

    int terminal_ = -1;
    pid_t pid_ = -1;
    std::string written_;
};

}  // namespace tolvek::test
