#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvek::cli {

// The bytes of one whole MPEG audio frame of layer III starting at header, from its four
// header bytes (its bit rate, rate and padding); 0 for bytes that are no such header.
std::int64_t Mp3FrameLength(std::span<const unsigned char, 4> header);

// The frames of a stream that a segment keeps, told apart by their headers: the first
// skipped ones are dropped, then, once a limit is set, only that many are kept. A frame
// whose bits do not reach into the frames before it can be dropped or kept on its own.
class Mp3FrameRange {
public:
    explicit Mp3FrameRange(std::int64_t skipped) : skipped_(skipped) {}

    // From now on, at most kept frames after the skipped ones are kept.
    void Limit(std::int64_t kept) { limit_ = kept; }
    std::optional<std::int64_t> limit() const noexcept { return limit_; }

    // Appends to out the kept frames that bytes complete; a frame's first bytes wait for
    // the rest. False where the bytes are no frames.
    bool Take(std::span<const unsigned char> bytes, std::vector<unsigned char>& out);

    // Whether every byte taken belonged to a whole frame.
    bool whole() const noexcept { return pending_.empty(); }
    std::int64_t kept() const noexcept { return kept_; }

private:
    std::int64_t skipped_;
    std::optional<std::int64_t> limit_;
    std::int64_t seen_ = 0;  // whole frames taken
    std::int64_t kept_ = 0;
    std::vector<unsigned char> pending_;  // the start of a frame not yet whole
};

}  // namespace tolvek::cli
