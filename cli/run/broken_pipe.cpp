/*
 * Recognises a write that failed with EPIPE, looking inside a FinishFailure for the exception it
 * carries, and can then end the process by SIGPIPE itself.
 */
#include "cli/run/broken_pipe.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "cli/process/finishing_group.h"
#include "wave/io_error.h"

namespace tolvek::cli {

bool IsBrokenPipe(const std::exception& failure) {
    if (const auto* finished = dynamic_cast<const FinishFailure*>(&failure)) {
        try {
            std::rethrow_exception(finished->failure());
        } catch (const std::exception& inner) {
            return IsBrokenPipe(inner);
        } catch (...) {
            return false;
        }
    }
    const auto* io_error = dynamic_cast<const IoError*>(&failure);
    return io_error != nullptr && io_error->is_other_system_error() && io_error->code() == EPIPE;
}

void EndByBrokenPipe() {
    // An ignored or blocked SIGPIPE would not end the process at the raise. Should it return all
    // the same, _exit gives 128 + 13 = 141.
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_UNBLOCK, &pipe_signal, nullptr);
    std::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);
}

}  // namespace tolvek::cli
