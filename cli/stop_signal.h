#pragma once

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
// they interrupt returns, so that a wait for input ends too.
void InstallStopHandlers();

// The pump of the command line's jobs: raises StopError once a stop was asked for.
void ThrowIfStopRequested();

}  // namespace tolvek::cli
