/*
 * Cuts a stream into segments by position alone, whatever it sounds like. Feed splits its input at
 * the cut and at the end of the run-out, so Pass forwards every sample while keeping those from
 * the run-in on, and MakeCut then hands that copy over as the start of the next segment.
 */
#include "cli/encode/mp3/primed_cutter.h"

#include <algorithm>

namespace tolvek::cli {

// CutAfter reads shape_, so shape_ must stay declared ahead of cut_.
PrimedCutter::PrimedCutter(const PrimedShape& shape) : shape_(shape), cut_(CutAfter(0)) {}

std::int64_t PrimedCutter::CutAfter(std::int64_t start) const {
    const std::int64_t earliest = start + shape_.length;
    // Rounds up to a whole frame: from 0, length 10000 and frames of 1152 give 10368.
    return (earliest + shape_.frame_size - 1) / shape_.frame_size * shape_.frame_size;
}

void PrimedCutter::Feed(std::span<const std::int16_t> samples, PrimedReceiver& receiver) {
    while (!samples.empty()) {
        // Up to the cut, then, once told, up to the end of the run-out.
        if (position_ == cut_ && !limited_) {
            // Reached only when a sample follows the cut, so a stream ending exactly there gets
            // none from End.
            receiver.Limit((cut_ - segment_start_) / shape_.frame_size);
            limited_ = true;
        }
        const std::int64_t until = limited_ ? cut_ + shape_.run_out : cut_;
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(until - position_, static_cast<std::int64_t>(samples.size())));
        Pass(samples.first(count), receiver);
        samples = samples.subspan(count);
        if (limited_ && position_ == cut_ + shape_.run_out) {
            MakeCut(receiver);
        }
    }
}

void PrimedCutter::Pass(std::span<const std::int16_t> samples, PrimedReceiver& receiver) {
    receiver.Samples(samples);
    const std::int64_t run_in = cut_ - shape_.run_in_frames * shape_.frame_size;
    const std::int64_t end = position_ + static_cast<std::int64_t>(samples.size());
    if (end > run_in) {
        const auto from = static_cast<std::size_t>(std::max<std::int64_t>(run_in - position_, 0));
        run_.insert(run_.end(), samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end());
    }
    position_ = end;
}

void PrimedCutter::MakeCut(PrimedReceiver& receiver) {
    receiver.Cut(run_, shape_.run_in_frames);
    run_.clear();
    segment_start_ = cut_;
    cut_ = CutAfter(segment_start_);
    limited_ = false;
}

void PrimedCutter::End(PrimedReceiver& receiver) {
    if (limited_) {
        MakeCut(receiver);
    }
}

}  // namespace tolvek::cli
