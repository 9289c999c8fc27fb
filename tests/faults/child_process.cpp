/*
 * Forks a child that either runs a job and sends back its outcome, or becomes another program
 * whose standard error and exit code are collected. Both ways use a Pipe and the same order in the
 * parent: close the write end, read until the stream ends, then wait for the child. The limit
 * callback runs after the fork, in the child, so the parent keeps its own limits. Set-up steps
 * that fail in the child leave through _exit with a nonzero code, while failed system calls in the
 * parent are thrown.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "synth/settings/errors.h"

namespace tolvek::testing {

namespace {

// Takes the error from errno, so it must be called before anything else can change that value.
[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Both ends of a pipe; the child writes, the parent reads.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int ends[2];
        // Close-on-exec keeps a program started by execv from inheriting the two original ends.
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            ThrowSystemError("pipe2");
        }
        read_end = ends[0];
        write_end = ends[1];
    }
    // A copy would close the same descriptor numbers a second time, perhaps after they had been
    // given to another file.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        // The end is set to -1 as it is closed, so closing early and again in the destructor is
        // harmless.
        if (read_end >= 0) {
            ::close(std::exchange(read_end, -1));
        }
    }
    void CloseWrite() {
        if (write_end >= 0) {
            ::close(std::exchange(write_end, -1));
        }
    }
};

void WriteAllOrDie(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers, both of which the
        // child has copied from the parent.
        if (written <= 0) {
            ::_exit(126);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string ReadToEnd(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowSystemError("read");
        }
        if (got == 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

int WaitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ThrowSystemError("waitpid");
        }
    }
    // Without options waitpid returns for a child that has ended, so one that did not exit was
    // killed by a signal.
    if (!WIFEXITED(status)) {
        throw std::runtime_error("child ended by signal " + std::to_string(WTERMSIG(status)));
    }
    return WEXITSTATUS(status);
}

std::string Report(const JobOutcome& outcome) {
    return std::string(outcome.raised ? "1" : "0") + '\n' + outcome.kind + '\n' +
           std::to_string(outcome.code) + '\n' + outcome.message;
}

JobOutcome ParseReport(const std::string& report) {
    const std::size_t first = report.find('\n');
    const std::size_t second = report.find('\n', first + 1);
    const std::size_t third = report.find('\n', second + 1);
    // One check after all three searches is enough: if first is npos, first + 1 wraps to 0 and the
    // next search again finds no newline.
    if (first == std::string::npos || second == std::string::npos || third == std::string::npos) {
        throw std::runtime_error("child sent no outcome: " + report);
    }
    JobOutcome outcome;
    outcome.raised = report.substr(0, first) == "1";
    outcome.kind = report.substr(first + 1, second - first - 1);
    outcome.code = std::stoi(report.substr(second + 1, third - second - 1));
    outcome.message = report.substr(third + 1);
    return outcome;
}

}  // namespace

JobOutcome CatchOutcome(const std::function<void()>& job) {
    JobOutcome outcome;
    try {
        job();
    } catch (const IoError& error) {
        outcome = {true, "IoError", error.code(), error.what()};
    } catch (const TolvekError& error) {
        outcome = {true, "TolvekError", 0, error.what()};
    } catch (const std::exception& error) {
        outcome = {true, "other", 0, error.what()};
    }
    return outcome;
}

JobOutcome RunJobInChild(const std::function<void()>& limit, const std::function<void()>& job) {
    Pipe pipe;
    const pid_t child = ::fork();
    if (child < 0) {
        ThrowSystemError("fork");
    }
    if (child == 0) {
        pipe.CloseRead();
        limit();
        WriteAllOrDie(pipe.write_end, Report(CatchOutcome(job)));
        ::_exit(0);
    }
    // While the parent holds its own write end the pipe never reports its end, and ReadToEnd would
    // wait forever.
    pipe.CloseWrite();
    // Reading comes before waiting: a child whose report overfills the pipe blocks until someone
    // reads, and could not exit if the parent waited first.
    const std::string report = ReadToEnd(pipe.read_end);
    if (WaitForExit(child) != 0) {
        throw std::runtime_error("child failed to report");
    }
    return ParseReport(report);
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::function<void()>& limit) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv finds the end of the arguments by this null. The other pointers borrow the strings in
    // argv, whose first must be a path, as execv does not search PATH.
    args.push_back(nullptr);
    Pipe pipe;
    const pid_t child = ::fork();
    if (child < 0) {
        ThrowSystemError("fork");
    }
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        // The copies made by dup2 onto other numbers do not carry close-on-exec, so they stay open
        // in the new program.
        if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0 ||
            ::dup2(pipe.write_end, STDERR_FILENO) < 0) {
            ::_exit(125);
        }
        ::close(null);
        // Comes after the redirection so that a tight descriptor limit cannot make opening
        // /dev/null fail. Limits and ignored signals last through execv and so hold for the
        // program.
        limit();
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    pipe.CloseWrite();
    ProgramResult result;
    result.standard_error = ReadToEnd(pipe.read_end);
    // A failed redirection shows here as 125 and a failed execv as 127, just as if the program had
    // returned them; death by a signal throws instead.
    result.exit_code = WaitForExit(child);
    return result;
}

void LimitFileSize(rlim_t bytes) {
    // Ignored, SIGXFSZ turns the write that passes the limit into a plain EFBIG failure.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::_exit(124);
    }
}

void LimitFreeDescriptors(int count) {
    // Descriptors come lowest first, so the lowest free one plus count bounds the next opens.
    const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowest_free < 0) {
        ::_exit(123);
    }
    ::close(lowest_free);
    const auto bound = static_cast<rlim_t>(lowest_free + count);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        ::_exit(123);
    }
    // Only the soft limit changes; the hard one keeps the value just read.
    limit.rlim_cur = bound;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        ::_exit(123);
    }
}

}  // namespace tolvek::testing
