/*
 * Cuts a byte stream into lines on demand. Each call first serves a complete line from the buffer
 * kept between calls, and only without one reads another chunk, so several lines that came in one
 * read are given out without a further wait. The wait for input goes through the playback, because
 * the sound server's loop has to run for the sound to go on.
 */
#include "cli/play/arriving_lines.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "cli/messages/failure_text.h"
#include "cli/messages/i18n.h"
#include "cli/process/stop_signal.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr std::size_t kReadSize = 4096;

// A timeout of 0 only asks. A hangup or an error counts as readable too, so that the read that
// follows reports it.
bool ReadableNow(int fd) {
    pollfd wanted{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&wanted, 1, 0) > 0;
}

}  // namespace

std::optional<std::string> ArrivingLines::Next(PulsePlayback& playback) {
    for (;;) {
        if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return line;
        }
        if (ended_) {
            if (buffer_.empty()) {
                return std::nullopt;
            }
            // The exchange leaves the buffer empty, so the next call finds nothing and returns the
            // end.
            return std::exchange(buffer_, {});
        }
        if (!ReadableNow(fd_)) {
            playback.WaitReadable(fd_);
        }
        std::array<char, kReadSize> chunk{};
        const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            ThrowIfStopRequested();
            continue;
        }
        if (count < 0) {
            throw JobRefusedError(Format(Tr("Standard input could not be read: %s"),
                                         FailureText(IoErrorFromErrno(errno, "")).c_str()));
        }
        if (count == 0) {
            ended_ = true;
        }
        buffer_.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace tolvek::cli
