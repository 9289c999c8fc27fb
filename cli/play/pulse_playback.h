#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace tolvek::cli {

// One mono 16-bit stream on the system's sound server (PulseAudio, or the PulseAudio service
// of PipeWire), served on the calling thread: the sound server's loop runs only while a call
// waits, and a stop signal ends every wait at once (StopError), the stream then dropped.
//
// The server holds at most kBufferedMilliseconds of sound ahead of what is heard, so that a
// pause, a stop and a change of speed are heard that soon. A server that does not answer, or
// goes away, raises JobRefusedError with the run's message; no server is ever started.
class PulsePlayback {
public:
    static constexpr std::int32_t kBufferedMilliseconds = 80;
    // A server that does not answer within this is taken for none.
    static constexpr std::chrono::milliseconds kAnswerTimeout{3000};

    // Connects to the server PULSE_SERVER names, else to the user's own.
    PulsePlayback();
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;
    ~PulsePlayback();

    // A stream at sample_rate, ready for samples; the one open already when it has that rate.
    void Open(std::int32_t sample_rate);

    // Hands the samples to the stream, waiting for room: returns once the last of them is
    // with the server, at most kBufferedMilliseconds before it is heard.
    void Write(std::span<const std::int16_t> samples);

    // Returns once everything written has been heard; the stream stays open.
    void Drain();

    // Ends the stream at once: what the server holds is not heard.
    void Drop() noexcept;

    // Serves the stream until fd has something to read (or its end), the sound written so far
    // heard to its end meanwhile; a gap in the sound from then on is no underrun.
    void WaitReadable(int fd);

    // The times the stream ran out of sound while more was to come.
    std::int64_t underruns() const noexcept { return underruns_; }

    // From Open to the moment the server began to play the stream, once it has.
    std::optional<std::chrono::microseconds> start_delay() const noexcept { return start_delay_; }

    // The sound between the samples last written and the ear now: the server's buffer and the
    // device's latency.
    std::chrono::microseconds Latency();

private:
    // One round of the server's loop, waiting at most timeout (none: until something
    // happens); then a stop or a failure of the server is raised.
    void Step(std::optional<std::chrono::milliseconds> timeout);
    template <typename Done>
    void StepUntil(Done done, std::chrono::milliseconds patience);
    void CheckServer();

    struct LoopFree {
        void operator()(pa_mainloop* loop) const noexcept;
    };
    struct ContextEnd {
        void operator()(pa_context* context) const noexcept;
    };
    struct StreamEnd {
        void operator()(pa_stream* stream) const noexcept;
    };

    std::unique_ptr<pa_mainloop, LoopFree> loop_;  // first made, last gone
    std::unique_ptr<pa_context, ContextEnd> context_;
    std::unique_ptr<pa_stream, StreamEnd> stream_;
    std::int32_t stream_rate_ = 0;
    bool idle_ = true;  // the stream may run out without an underrun
    std::int64_t underruns_ = 0;
    std::chrono::steady_clock::time_point opened_{};
    std::optional<std::chrono::microseconds> start_delay_;
};

}  // namespace tolvek::cli
