/*
 * Cuts a stream only where it is silent, by holding each run of zeros back until its full extent
 * is known. Feed alternates between runs of sound, passed on directly, and runs of zeros, merely
 * counted; the next sound or End makes Resolve release the count, with or without a cut.
 */
#include "cli/encode/mp3/segment_cutter.h"

#include <algorithm>

namespace tolvek::cli {

void SegmentCutter::Feed(std::span<const std::int16_t> samples, SegmentReceiver& receiver) {
    while (!samples.empty()) {
        const auto sound = std::find(samples.begin(), samples.end(), 0);
        if (sound != samples.begin()) {
            // Must come before position_ moves, since Resolve takes position_ as the end of the
            // silence.
            Resolve(receiver, false);
            const auto count = static_cast<std::size_t>(sound - samples.begin());
            receiver.Samples(samples.first(count));
            position_ += static_cast<std::int64_t>(count);
            samples = samples.subspan(count);
        }
        const auto quiet = std::find_if(samples.begin(), samples.end(),
                                        [](std::int16_t sample) { return sample != 0; });
        const auto count = quiet - samples.begin();
        // The count carries over between calls, so a silence split across buffers or joined by
        // FeedSilence is still one.
        silent_ += count;
        position_ += count;
        samples = samples.subspan(static_cast<std::size_t>(count));
    }
}

void SegmentCutter::FeedSilence(std::int64_t count) {
    if (count > 0) {
        silent_ += count;
        position_ += count;
    }
}

void SegmentCutter::End(SegmentReceiver& receiver) {
    Resolve(receiver, true);
}

void SegmentCutter::Resolve(SegmentReceiver& receiver, bool last) {
    if (silent_ == 0) {
        return;
    }
    const std::int64_t begin = position_ - silent_;
    silent_ = 0;
    // The first frame boundary with the silence ahead of it, once the segment is long enough.
    const std::int64_t earliest = std::max(begin + shape_.before, segment_start_ + shape_.length);
    const std::int64_t cut =
        (earliest + shape_.frame_size - 1) / shape_.frame_size * shape_.frame_size;
    // A silence that ends the stream is the last segment's own: nothing follows to cut for.
    if (last || cut > position_) {
        receiver.Silence(position_ - begin);
        return;
    }
    // For frames of 1152, length 10000, before 2000 and dropped 1000, a first segment with silence
    // from 5000 to 12000 is cut at 10368: Silence(4368), Cut(9), Silence(1632). With before at
    // least dropped, the first count can't be negative.
    receiver.Silence(cut - shape_.dropped - begin);
    receiver.Cut((cut - segment_start_) / shape_.frame_size);
    segment_start_ = cut;
    receiver.Silence(position_ - cut);
}

}  // namespace tolvek::cli
