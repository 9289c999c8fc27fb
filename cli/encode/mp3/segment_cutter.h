#pragma once

#include <cstdint>
#include <span>

namespace tolvek::cli {

// Where a long stream of samples is cut into segments that separate encoders can make at the
// same time, so that the joined frames decode to the very timing of one encoder's stream.
//
// A segment starts at a frame boundary (a multiple of the frame size since the first sample)
// and is cut only inside a silence: at a frame boundary c with `before` silent samples ahead
// of it, once the segment holds `length` samples. The segment then ends `dropped` samples
// before c: the encoder's padding and the next encoder's delay, both silent, take their place,
// so that the segment makes exactly (c - its start) / frame size frames.
struct SegmentShape {
    std::int64_t frame_size = 0;
    std::int64_t dropped = 0;
    std::int64_t before = 0;  // at least dropped
    std::int64_t length = 0;
};

// Where the cutter sends the samples: into the current segment, or to a new one.
class SegmentReceiver {
public:
    virtual ~SegmentReceiver() = default;
    virtual void Samples(std::span<const std::int16_t> samples) = 0;
    virtual void Silence(std::int64_t count) = 0;
    // The current segment ends, to make frames frames; the next samples begin a new one.
    virtual void Cut(std::int64_t frames) = 0;
};

class SegmentCutter {
public:
    explicit SegmentCutter(const SegmentShape& shape) : shape_(shape) {}

    void Feed(std::span<const std::int16_t> samples, SegmentReceiver& receiver);
    void FeedSilence(std::int64_t count);
    // Hands over the silence still held back; the last segment ends with it.
    void End(SegmentReceiver& receiver);

    std::int64_t samples() const noexcept { return position_; }

private:
    // The silence held back, from position_ - silent_ to position_, goes on: cut inside it
    // when it has room for a cut.
    void Resolve(SegmentReceiver& receiver, bool last);

    SegmentShape shape_;
    std::int64_t position_ = 0;       // samples fed
    std::int64_t segment_start_ = 0;  // where the current segment began
    std::int64_t silent_ = 0;         // the silent samples held back, the last ones fed
};

}  // namespace tolvek::cli
