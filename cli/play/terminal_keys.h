#pragma once

#include <termios.h>

#include <optional>

namespace tolvek::cli {

// Single keys from the terminal at fd, each as it is pressed: while the object lives the
// terminal neither waits for a line nor echoes, and Ctrl+C still stops; it is put back as it
// was when the object goes. Made only for a terminal of which the run is in the foreground,
// so that a run in the background never stops for taking it.
class TerminalKeys {
public:
    static std::optional<TerminalKeys> Take(int fd);

    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;
    TerminalKeys(TerminalKeys&& other) noexcept;
    TerminalKeys& operator=(TerminalKeys&&) = delete;
    ~TerminalKeys();

    int fd() const noexcept { return fd_; }

    // The next key pressed, or nothing when none is waiting.
    std::optional<char> Next() const;

private:
    TerminalKeys(int fd, const termios& before) : fd_(fd), before_(before) {}

    int fd_;
    termios before_;
};

}  // namespace tolvek::cli
