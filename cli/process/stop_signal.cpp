/*
 * Turns stop signals into an exception raised at points the program chooses. The handler only
 * stores the signal's number; ThrowIfStopRequested reads it and throws. Both waits block the stop
 * signals first, then look at the number, and let the signals in only inside ppoll, which swaps
 * the mask atomically. The number is not reset, so a stop once noted is raised at each later check
 * too.
 */
#include "cli/process/stop_signal.h"
#include "cli/messages/i18n.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>

#include <csignal>
#include <string>

namespace tolvek::cli {

namespace {

// The one piece of state a signal handler may touch: the number of the signal that asked
// for the stop, 0 until then.
volatile std::sig_atomic_t stop_signal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
    // No other signal is held back while NoteStop runs; the last stop signal to arrive sets the
    // number.
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns with EINTR
    for (const int signal_number : kStopSignals) {
        sigaction(signal_number, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void ThrowIfStopRequested() {
    // Read once into a local, since the handler may store another number between the test and the
    // throw.
    if (const int signal_number = stop_signal; signal_number != 0) {
        throw StopError(signal_number);
    }
}

namespace {

// Holds the stop signals back in this thread while it lives; previous() is the mask before.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal_number : kStopSignals) {
            sigaddset(&stops, signal_number);
        }
        // A stop signal that arrives from here on stays pending until ppoll or the destructor
        // restores the old mask.
        pthread_sigmask(SIG_BLOCK, &stops, &previous_);
    }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

    const sigset_t& previous() const { return previous_; }

private:
    sigset_t previous_;
};

}  // namespace

void WaitUntilReadable(int fd) {
    const StopSignalsHeld held;
    pollfd wanted{.fd = fd, .events = POLLIN, .revents = 0};
    for (;;) {
        ThrowIfStopRequested();
        // Only EINTR goes round again: the next look throws for a stop, or the wait resumes after
        // some other signal.
        if (::ppoll(&wanted, 1, nullptr, &held.previous()) >= 0 || errno != EINTR) {
            return;
        }
    }
}

int PollUnlessStopped(pollfd* fds, nfds_t count, int timeout_ms) {
    const StopSignalsHeld held;
    if (stop_signal != 0) {
        errno = EINTR;
        return -1;
    }
    constexpr int kNanosecondsPerMillisecond = 1'000'000;
    // 1500 ms become 1 s and 500 * 1000000 = 500000000 ns. For a negative timeout_ms this value
    // goes unused and the wait has no limit.
    const timespec timeout{.tv_sec = timeout_ms / 1000,
                           .tv_nsec = (timeout_ms % 1000) * kNanosecondsPerMillisecond};
    return ::ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, &held.previous());
}

CallbackEvents StopEvents(const ProgressSink& progress) {
    return CallbackEvents([] { ThrowIfStopRequested(); }, progress, true);
}

}  // namespace tolvek::cli
