/*
 * Runs a program on a pseudo-terminal, so that a test can type keys into it and watch its output.
 * The constructor forks; the parent keeps the terminal's master descriptor, which Type writes to
 * and ReadWritten reads from into written_. AwaitWritten and Wait both loop over ReadWritten with
 * short polls, so output is drained while they wait.
 */
#include "terminal_child.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>

namespace tolvek::test {

TerminalChild::TerminalChild(const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& environment) {
    // The pointers refer to the strings in args, which outlive the fork. execv does not search
    // PATH, so args[0] must be a path to the program.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::unsetenv("LANGUAGE");
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    EXPECT_GT(pid_, 0) << "no pseudo-terminal";
}

TerminalChild::~TerminalChild() {
    // Wait sets pid_ to -1 once it has reaped the child. The test matters, as kill with -1 would
    // signal every process this user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) {
        ::close(terminal_);
    }
}

void TerminalChild::Type(const std::string& keys) const {
    EXPECT_EQ(::write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

void TerminalChild::ReadWritten(int timeout_ms) {
    pollfd wanted{.fd = terminal_, .events = POLLIN, .revents = 0};
    // Both a timeout (0) and a failed poll (-1) leave written_ as it was.
    if (::poll(&wanted, 1, timeout_ms) <= 0) {
        return;
    }
    std::array<char, 4096> chunk{};
    const ssize_t count = ::read(terminal_, chunk.data(), chunk.size());
    // On Linux, reading the master fails once the program's side is closed; nothing is appended
    // then.
    if (count > 0) {
        written_.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

bool TerminalChild::AwaitWritten(const std::string& text) {
    constexpr int kLookMs = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The search covers the whole of written_, so text that was written before the call is found
    // at once.
    while (written_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        ReadWritten(kLookMs);
    }
    return true;
}

std::optional<int> TerminalChild::Wait() {
    constexpr int kLookMs = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // Output may still be queued when the child is reaped; one read without waiting takes
            // up to 4096 bytes of it.
            ReadWritten(0);
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        ReadWritten(kLookMs);
    }
    return std::nullopt;
}

}  // namespace tolvek::test
