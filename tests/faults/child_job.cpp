/*
 * Runs a job in a child process under a limit and brings its outcome back to the parent as text.
 * RunJobInChild applies the limit and then runs the job, both in the child; CatchOutcome turns an
 * exception into a JobOutcome, Report writes that as fields split by newlines, and ParseReport
 * rebuilds it from the child's collected output. The Limit functions change the process that calls
 * them, so they belong in the limit callback.
 */
#include "child_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string_view>

#include "child_process.h"
#include "synth/settings/errors.h"

namespace tolvek::testing {

namespace {

// A write may take only part of the text, so the loop goes on with what is left.
void WriteAllOrDie(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) {
            ::_exit(126);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The message goes last because it may hold newlines itself: after the third newline ParseReport
// takes the whole rest as the message.
std::string Report(const JobOutcome& outcome) {
    return std::string(outcome.raised ? "1" : "0") + '\n' + outcome.kind + '\n' +
           std::to_string(outcome.code) + '\n' + outcome.message;
}

JobOutcome ParseReport(const std::string& report) {
    const std::size_t first = report.find('\n');
    const std::size_t second = report.find('\n', first + 1);
    const std::size_t third = report.find('\n', second + 1);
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

// Handlers are tried in order, so IoError stands first: a wider handler before it would lose the
// code.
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
    test::ChildProcess child([&] {
        limit();
        // The job shares standard output with the report, so anything it prints there would be
        // parsed as the first fields.
        WriteAllOrDie(STDOUT_FILENO, Report(CatchOutcome(job)));
        return 0;
    });
    const test::ProcessResult result = child.Wait();
    if (result.signal != 0) {
        throw std::runtime_error("child ended by signal " + std::to_string(result.signal));
    }
    if (result.exit_code != 0) {
        throw std::runtime_error("child failed to report");
    }
    return ParseReport(result.out);
}

void LimitFileSize(rlim_t bytes) {
    // Ignored, SIGXFSZ turns the write that passes the limit into a plain EFBIG failure.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit drops too, so an unprivileged process cannot raise it again.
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
    // The limit is one above the highest number allowed: with 5 the lowest free and count 2 it is
    // 7, so 5 and 6 can be opened and 7 cannot.
    const auto bound = static_cast<rlim_t>(lowest_free + count);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        ::_exit(123);
    }
    limit.rlim_cur = bound;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        ::_exit(123);
    }
}

}  // namespace tolvek::testing
