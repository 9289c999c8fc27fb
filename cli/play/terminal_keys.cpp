/*
 * Takes single keys by saving the terminal's settings, changing a copy and writing the saved ones
 * back on destruction.
 */
#include "cli/play/terminal_keys.h"

#include <unistd.h>

namespace tolvek::cli {

std::optional<TerminalKeys> TerminalKeys::Take(int fd) {
    termios before{};
    if (::isatty(fd) != 1 || ::tcgetpgrp(fd) != ::getpgrp() || ::tcgetattr(fd, &before) != 0) {
        return std::nullopt;
    }
    termios keys = before;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With both at 0 a read returns at once, with 0 bytes when no key waits, which Next turns into
    // nothing.
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &keys) != 0) {
        return std::nullopt;
    }
    return TerminalKeys(fd, before);
}

TerminalKeys::TerminalKeys(TerminalKeys&& other) noexcept : fd_(other.fd_), before_(other.before_) {
    // Leaves the restoring to the new object: the old one's destructor skips a negative fd.
    other.fd_ = -1;
}

TerminalKeys::~TerminalKeys() {
    if (fd_ >= 0) {
        ::tcsetattr(fd_, TCSANOW, &before_);
    }
}

std::optional<char> TerminalKeys::Next() const {
    char key = 0;
    if (::read(fd_, &key, 1) == 1) {
        return key;
    }
    return std::nullopt;
}

}  // namespace tolvek::cli
