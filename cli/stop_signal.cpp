#include "cli/stop_signal.h"
#include "cli/i18n.h"

#include <signal.h>

#include <csignal>
#include <string>

namespace tolvek::cli {

namespace {

// The one piece of state a signal handler may touch: the number of the signal that asked
// for the stop, 0 until then.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void NoteStop(int signal_number) {
    stop_signal = signal_number;
}

}  // namespace

StopError::StopError(int signal_number)
    : JobStoppedError(Format(Tr("Stopped by signal %d"), signal_number)),
      signal_number_(signal_number) {}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns with EINTR
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal_number, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void ThrowIfStopRequested() {
    if (const int signal_number = stop_signal; signal_number != 0) {
        throw StopError(signal_number);
    }
}

CallbackEvents StopEvents(const ProgressSink& progress) {
    return CallbackEvents([] { ThrowIfStopRequested(); }, progress, true);
}

}  // namespace tolvek::cli
