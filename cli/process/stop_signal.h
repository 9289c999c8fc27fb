#pragma once

#include <poll.h>

#include "synth/jobs/job_events.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

// A job stopped by SIGINT, SIGTERM or SIGHUP: the file is finished for what it holds, and the
// program ends with 128 + the signal's number.
class StopError : public JobStoppedError {
public:
    explicit StopError(int signal_number);
    int signal_number() const noexcept { return signal_number_; }

private:
    int signal_number_;
};

// From now on SIGINT, SIGTERM and SIGHUP only note that a stop was asked for; a system call
// they interrupt returns, so that a wait for input ends too. SIGXFSZ is ignored, so that a
// file-size limit fails the write and is reported instead of ending the program; SIGPIPE
// too, so that a pipe's reader that goes away fails the write (see broken_pipe.h).
void InstallStopHandlers();

// The pump of the command line's jobs: raises StopError once a stop was asked for. Called
// after a failure too: a call that the signal interrupted (an open that waits for a pipe's
// reader) fails because of the stop, which is what is to be reported.
void ThrowIfStopRequested();

// Waits until fd has something to read (or its end, or an error, which the read then tells),
// and raises StopError for a stop asked for before or during the wait. The stop signals are
// held back from the last look at the stop to the wait, which lets them in atomically, so that
// a signal arriving just before a blocking read still ends it.
void WaitUntilReadable(int fd);

// poll(2) for a loop that waits on several descriptors at once (the sound server's): the stop
// signals are let in only during the wait, so that one asked for just before it ends the wait
// at once; then it returns -1 with errno EINTR, as an interrupted poll does.
int PollUnlessStopped(pollfd* fds, nfds_t count, int timeout_ms);

// The events of a command-line job: nothing changes its settings while it runs, and a signal
// stops it at the next character or block.
CallbackEvents StopEvents(const ProgressSink& progress = {});

}  // namespace tolvek::cli
