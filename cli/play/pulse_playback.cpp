/*
 * Plays samples through PulseAudio's asynchronous interface as if its calls were blocking. Each
 * waiting call turns the server's loop on the calling thread, one Step at a time, until its
 * condition holds, time runs out, the server fails or a stop is requested. Callbacks run inside
 * those rounds, so the fields they share with the methods need no lock. The constructor connects,
 * Open must come before Write, and after Drop a new Open is needed. Errors leave as exceptions, so
 * whatever a callback points to is released by destructors.
 */
#include "cli/play/pulse_playback.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/sample.h>
#include <pulse/stream.h>

#include <algorithm>

#include "cli/messages/i18n.h"
#include "cli/process/library_structure.h"
#include "cli/process/stop_signal.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

using Clock = std::chrono::steady_clock;

// A stream's sample format: its sample type, rate and channels.
using StreamFormat = ParameterStructure<&pa_stream_new, 2>;

constexpr std::size_t kBytesPerSample = sizeof(std::int16_t);
constexpr pa_usec_t kMicrosecondsPerMillisecond = 1000;

// For the time before the connection stands; once it does, errors go through FailWhilePlaying,
// whose message does not suggest that a server is absent.
[[noreturn]] void RefuseForNoServer(int error) {
    throw JobRefusedError(
        Format(Tr("No sound server answers (%s): playing needs PulseAudio, or PipeWire with its "
                  "PulseAudio service"),
               pa_strerror(error)));
}

[[noreturn]] void FailWhilePlaying(int error) {
    throw JobRefusedError(
        Format(Tr("The sound server failed while playing: %s"), pa_strerror(error)));
}

// Has the signature and C linkage the loop expects of a poll function, and puts the stop check
// into the very place where the loop sleeps.
extern "C" int PollStoppable(pollfd* fds, unsigned long count, int timeout_ms, void* /*data*/) {
    return PollUnlessStopped(fds, static_cast<nfds_t>(count), timeout_ms);
}

// An operation of the server, cancelled when it is left unfinished, so that its callback never
// reaches a flag that is gone.
class HeldOperation {
public:
    explicit HeldOperation(pa_operation* operation) : operation_(operation) {}
    HeldOperation(const HeldOperation&) = delete;
    HeldOperation& operator=(const HeldOperation&) = delete;
    // Cancelling matters when a wait is left by an exception: the callback's flag is a local of
    // the caller, and a late answer would write to a dead stack frame. Declare the flag before the
    // operation, so that it is destroyed after it.
    ~HeldOperation() {
        if (operation_ == nullptr) {
            return;
        }
        if (pa_operation_get_state(operation_) == PA_OPERATION_RUNNING) {
            pa_operation_cancel(operation_);
        }
        pa_operation_unref(operation_);
    }

    bool failed() const noexcept { return operation_ == nullptr; }

private:
    pa_operation* operation_;
};

// A descriptor the server's loop watches for input while the object lives.
class WatchedDescriptor {
public:
    // Hangup and error are watched along with input, so that the end of a pipe ends the wait too.
    // As with HeldOperation, what data points to must be declared first.
    WatchedDescriptor(pa_mainloop_api* api, int fd, pa_io_event_cb_t callback, void* data)
        : api_(api),
          event_(api->io_new(api, fd,
                             static_cast<pa_io_event_flags_t>(
                                 PA_IO_EVENT_INPUT | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR),
                             callback, data)) {}
    WatchedDescriptor(const WatchedDescriptor&) = delete;
    WatchedDescriptor& operator=(const WatchedDescriptor&) = delete;
    ~WatchedDescriptor() { api_->io_free(event_); }

private:
    pa_mainloop_api* api_;
    pa_io_event* event_;
};

// Shared by the drain and the timing update; done is the bool that the waiting method's condition
// reads.
extern "C" void NoteDone(pa_stream* /*stream*/, int /*success*/, void* done) {
    *static_cast<bool*>(done) = true;
}

}  // namespace

void PulsePlayback::LoopFree::operator()(pa_mainloop* loop) const noexcept {
    pa_mainloop_free(loop);
}

// Dropping the reference alone would not end the connection, so it is disconnected first. The loop
// must still exist here, which the order of the members ensures.
void PulsePlayback::ContextEnd::operator()(pa_context* context) const noexcept {
    pa_context_disconnect(context);
    pa_context_unref(context);
}

// The callbacks carry a pointer to the PulsePlayback, so they are removed before anything else:
// the library may keep its own reference to the stream beyond this one.
void PulsePlayback::StreamEnd::operator()(pa_stream* stream) const noexcept {
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    pa_stream_set_started_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulsePlayback::PulsePlayback() : loop_(pa_mainloop_new()) {
    // Set before connecting, so that a stop signal also ends the wait for the server's first
    // answer.
    pa_mainloop_set_poll_func(loop_.get(), PollStoppable, nullptr);
    context_.reset(pa_context_new(pa_mainloop_get_api(loop_.get()), "tolvek-cli"));
    // Never a server started for the run: none there is the user's to know of.
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        RefuseForNoServer(pa_context_errno(context_.get()));
    }
    // Throws for a context that has failed or ended, and returns false while the connection is
    // still being made. StepUntil would do the same wait, but with the message of a failure while
    // playing.
    const auto ready = [this] {
        const pa_context_state_t state = pa_context_get_state(context_.get());
        if (!PA_CONTEXT_IS_GOOD(state)) {
            RefuseForNoServer(pa_context_errno(context_.get()));
        }
        return state == PA_CONTEXT_READY;
    };
    // One deadline for the whole handshake, however many rounds it takes: after 1200 ms the next
    // round waits at most 1800 ms.
    const Clock::time_point deadline = Clock::now() + kAnswerTimeout;
    while (!ready()) {
        if (Clock::now() >= deadline) {
            RefuseForNoServer(PA_ERR_TIMEOUT);
        }
        Step(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    }
}

PulsePlayback::~PulsePlayback() = default;

void PulsePlayback::Open(std::int32_t sample_rate) {
    // Samples for a job at the same rate go on in the open stream, and neither the underrun count
    // nor the start delay is touched.
    if (stream_ && stream_rate_ == sample_rate) {
        return;
    }
    // A change of rate needs a new stream, and whatever the old one still holds is cut off. Finish
    // drains after a job that is done, so nothing is lost between two such jobs.
    stream_.reset();
    const StreamFormat sample_format{
        .format = PA_SAMPLE_S16LE, .rate = static_cast<std::uint32_t>(sample_rate), .channels = 1};
    // 16-bit mono is always a valid format: only the rate is the user's.
    if (sample_rate <= 0 || pa_sample_rate_valid(sample_format.rate) == 0) {
        throw JobRefusedError(
            Format(Tr("The sound server cannot play a sample rate of %d Hz"), sample_rate));
    }
    stream_.reset(pa_stream_new(context_.get(), "Morse", &sample_format, nullptr));
    if (!stream_) {
        FailWhilePlaying(pa_context_errno(context_.get()));
    }
    stream_rate_ = sample_rate;
    // Both callbacks are set before the stream connects, so that the first start cannot be missed.
    // An underflow counts only while idle_ is false, that is after a Write and before the next
    // Drain or WaitReadable.
    pa_stream_set_underflow_callback(
        stream_.get(),
        [](pa_stream* /*stream*/, void* self) {
            auto* playback = static_cast<PulsePlayback*>(self);
            if (!playback->idle_) {
                ++playback->underruns_;
            }
        },
        this);
    pa_stream_set_started_callback(
        stream_.get(),
        [](pa_stream* /*stream*/, void* self) {
            auto* playback = static_cast<PulsePlayback*>(self);
            // The server also reports a start after each underrun; only the first one since
            // opening is the start delay.
            if (!playback->start_delay_) {
                playback->start_delay_ = std::chrono::duration_cast<std::chrono::microseconds>(
                    Clock::now() - playback->opened_);
            }
        },
        this);
    // The server keeps the whole way to the ear this short, not only its own buffer.
    const std::uint32_t buffered = static_cast<std::uint32_t>(
        pa_usec_to_bytes(kBufferedMilliseconds * kMicrosecondsPerMillisecond, &sample_format));
    // Only the target length is chosen, in bytes: 80 ms at 44100 Hz are 3528 samples or 7056
    // bytes. The value -1 leaves a field to the server.
    const pa_buffer_attr attributes{.maxlength = static_cast<std::uint32_t>(-1),
                                    .tlength = buffered,
                                    .prebuf = static_cast<std::uint32_t>(-1),
                                    .minreq = static_cast<std::uint32_t>(-1),
                                    .fragsize = static_cast<std::uint32_t>(-1)};
    // The two timing flags keep the figures behind pa_stream_get_latency fresh between explicit
    // updates.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    // Taken right before the request, so that the start delay includes the server's own setting
    // up.
    opened_ = Clock::now();
    start_delay_.reset();
    if (pa_stream_connect_playback(stream_.get(), nullptr, &attributes, flags, nullptr, nullptr) <
        0) {
        FailWhilePlaying(pa_context_errno(context_.get()));
    }
    // The connect call only sends the request. A stream the server refuses is noticed by
    // CheckServer inside this wait.
    StepUntil([this] { return pa_stream_get_state(stream_.get()) == PA_STREAM_READY; },
              kAnswerTimeout);
}

void PulsePlayback::Write(std::span<const std::int16_t> samples) {
    if (!stream_) {
        FailWhilePlaying(PA_ERR_BADSTATE);  // dropped, or never opened
    }
    idle_ = false;
    // Written in pieces as room appears: with 4096 samples and room for 3528, the first round
    // hands over 3528 and the second waits for room for the other 568. The patience starts anew
    // for each piece, so a long block may take longer than kAnswerTimeout in all.
    while (!samples.empty()) {
        std::size_t room = 0;
        StepUntil(
            [&] {
                // The server counts in bytes. With one channel a sample is a whole frame, so the
                // division never splits one.
                room = pa_stream_writable_size(stream_.get()) / kBytesPerSample;
                return room > 0;
            },
            kAnswerTimeout);
        const std::size_t count = std::min(room, samples.size());
        // Without a free callback the library makes its own copy, so the caller may reuse the
        // samples as soon as Write returns.
        if (pa_stream_write(stream_.get(), samples.data(), count * kBytesPerSample, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            FailWhilePlaying(pa_context_errno(context_.get()));
        }
        samples = samples.subspan(count);
    }
}

void PulsePlayback::Drain() {
    if (!stream_) {
        return;
    }
    // Set before the wait, because the stream running empty is the very aim of a drain and must
    // not count as an underrun.
    idle_ = true;
    bool done = false;
    const HeldOperation drain(pa_stream_drain(stream_.get(), NoteDone, &done));
    if (drain.failed()) {
        FailWhilePlaying(pa_context_errno(context_.get()));
    }
    // The answer comes only after the sound has played out, so the patience must stay well above
    // the buffered time, here 3000 ms against 80 ms.
    StepUntil([&] { return done; }, kAnswerTimeout);
}

void PulsePlayback::Drop() noexcept {
    stream_.reset();
}

void PulsePlayback::WaitReadable(int fd) {
    idle_ = true;
    // The operation is released at once: cancelling it only silences its callback, while the
    // request still goes to the server.
    if (stream_) {
        // The last samples play even when they are fewer than the server waits for to start.
        const HeldOperation trigger(pa_stream_trigger(stream_.get(), nullptr, nullptr));
    }
    bool readable = false;
    const WatchedDescriptor watch(
        pa_mainloop_get_api(loop_.get()), fd,
        [](pa_mainloop_api* /*api*/, pa_io_event* /*event*/, int /*fd*/,
           pa_io_event_flags_t /*flags*/, void* flag) { *static_cast<bool*>(flag) = true; },
        &readable);
    // No deadline, since input may take any time to come. A round can also end for the stream's
    // own events, so the flag is looked at again after each.
    while (!readable) {
        Step(std::nullopt);
    }
}

std::chrono::microseconds PulsePlayback::Latency() {
    if (!stream_) {
        return {};
    }
    bool done = false;
    {
        const HeldOperation update(pa_stream_update_timing_info(stream_.get(), NoteDone, &done));
        StepUntil([&] { return done; }, kAnswerTimeout);
    }
    pa_usec_t latency = 0;
    int negative = 0;
    // A latency that is not known yet or is negative is given as zero.
    if (pa_stream_get_latency(stream_.get(), &latency, &negative) < 0 || negative != 0) {
        return {};
    }
    return std::chrono::microseconds(latency);
}

// The three calls make up one round of the loop and must run in this order; callbacks are called
// in the last.
void PulsePlayback::Step(std::optional<std::chrono::milliseconds> timeout) {
    constexpr int kMicrosecondsPerMillisecondInt = 1000;
    // The loop takes microseconds, so 1800 ms become 1800000. A deadline that passed just before
    // the call gives a negative time, which is raised to 0, because a negative wait means no
    // limit; -1 is used on purpose for no timeout.
    const int wait = timeout ? static_cast<int>(std::max<std::int64_t>(timeout->count(), 0)) *
                                   kMicrosecondsPerMillisecondInt
                             : -1;
    if (pa_mainloop_prepare(loop_.get(), wait) < 0 || pa_mainloop_poll(loop_.get()) < 0 ||
        pa_mainloop_dispatch(loop_.get()) < 0) {
        // A stop makes the poll fail as well, so it is asked about first; otherwise it would be
        // reported as a server failure.
        ThrowIfStopRequested();
        FailWhilePlaying(PA_ERR_INTERNAL);
    }
    ThrowIfStopRequested();
}

// The order inside the loop counts: a lost server is reported before done looks at its state, and
// done is asked before the clock, so a condition met in the last round still succeeds. Since done
// runs once before the first Step, a condition that already holds costs no wait.
template <typename Done>
void PulsePlayback::StepUntil(Done done, std::chrono::milliseconds patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        CheckServer();
        if (done()) {
            return;
        }
        if (Clock::now() >= deadline) {
            FailWhilePlaying(PA_ERR_TIMEOUT);
        }
        Step(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    }
}

// A stream that has not been connected is not in a good state either, so with a stream present
// this may only run after the connect call in Open.
void PulsePlayback::CheckServer() {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get()))) {
        FailWhilePlaying(pa_context_errno(context_.get()));
    }
    if (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_.get()))) {
        FailWhilePlaying(pa_context_errno(context_.get()));
    }
}

}  // namespace tolvek::cli
