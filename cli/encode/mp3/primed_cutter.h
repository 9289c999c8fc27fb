#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tolvek::cli {

// Where a stream that has no silence to cut in (a band's noise fills every one) is cut into
// segments that separate encoders make at the same time: at the first frame boundary `length`
// samples after the segment's start, whatever sounds there. The joined frames still decode to
// the timing of one stream, and around a cut to its sound within the coding noise:
// - a segment's encoder begins run_in_frames frames before its cut, and those frames are
//   dropped: its filter bank, transform and psychoacoustic model have the state of one
//   stream's at the cut;
// - the segment before goes on run_out samples past the cut, whose frames are dropped too:
//   its last frames are coded with what follows them, as in one stream.
// Its encoders keep no bits in reserve for later frames, so that any frame can be dropped.
struct PrimedShape {
    std::int64_t frame_size = 0;
    std::int64_t run_in_frames = 0;
    std::int64_t run_out = 0;
    std::int64_t length = 0;
};

// Where the cutter sends the samples.
class PrimedReceiver {
public:
    virtual ~PrimedReceiver() = default;
    // Into the current segment.
    virtual void Samples(std::span<const std::int16_t> samples) = 0;
    // The current segment, now past its cut, keeps frames frames after those of its run-in.
    virtual void Limit(std::int64_t frames) = 0;
    // The current segment ends; a new one begins with run, the run-in and the run-out of the
    // cut, and drops its first skipped frames.
    virtual void Cut(std::span<const std::int16_t> run, std::int64_t skipped) = 0;
};

class PrimedCutter {
public:
    explicit PrimedCutter(const PrimedShape& shape);

    void Feed(std::span<const std::int16_t> samples, PrimedReceiver& receiver);
    // The stream ends: a cut whose run-out has begun is made with the run-out there is.
    void End(PrimedReceiver& receiver);

    std::int64_t samples() const noexcept { return position_; }

private:
    std::int64_t CutAfter(std::int64_t start) const;
    void Pass(std::span<const std::int16_t> samples, PrimedReceiver& receiver);
    void MakeCut(PrimedReceiver& receiver);

    PrimedShape shape_;
    std::int64_t position_ = 0;
    std::int64_t segment_start_ = 0;
    std::int64_t cut_ = 0;           // the next cut
    bool limited_ = false;           // the current segment is past its cut
    std::vector<std::int16_t> run_;  // the samples from the next cut's run-in on
};

}  // namespace tolvek::cli
