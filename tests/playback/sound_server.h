#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace tolvek::test {

// A PulseAudio server of the test's own: one null sink of mono 16-bit samples at rate, with
// no rewinds (so that its monitor hands on exactly what was played), reached through a unix
// socket in a temporary folder that is also its home and runtime folder. It runs as root
// too. Started by the constructor, which returns once it answers; ended with the object.
class SoundServer {
public:
    explicit SoundServer(std::int32_t rate);

    // What a client of this server is run with.
    std::map<std::string, std::string> Environment() const;

    const TempDir& folder() const noexcept { return folder_; }

private:
    TempDir folder_;
    std::string socket_;
    std::unique_ptr<ChildProcess> server_;
};

// The sink's monitor recorded by parec into a file of raw samples, from the moment the
// constructor returns (the file has begun to grow).
class MonitorRecording {
public:
    MonitorRecording(const SoundServer& server, std::int32_t rate);

    // Waits until the recording has grown by samples more than it holds now, so that what
    // was played before the call is in it, then ends the recording and returns its samples.
    std::vector<std::int16_t> Finish(std::int64_t samples_after);

    // The samples recorded so far.
    std::vector<std::int16_t> Samples() const;

private:
    std::int64_t RecordedSamples() const;

    std::string path_;
    std::unique_ptr<ChildProcess> parec_;
};

}  // namespace tolvek::test
