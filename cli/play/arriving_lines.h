#pragma once

#include <optional>
#include <string>

#include "cli/play/pulse_playback.h"

namespace tolvek::cli {

// The lines of a descriptor as they arrive, read without a wait while more are there; when
// none is complete it waits through the playback, whose sound goes on meanwhile. A line is
// given without its LF (and the CR before it); the last one when the input ends without one.
class ArrivingLines {
public:
    explicit ArrivingLines(int fd) : fd_(fd) {}

    // The next line, or nothing at the input's end. Raises JobRefusedError when the input
    // cannot be read, and StopError for a stop asked for while it waits.
    std::optional<std::string> Next(PulsePlayback& playback);

private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace tolvek::cli
