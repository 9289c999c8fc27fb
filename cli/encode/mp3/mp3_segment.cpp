/*
 * Joins an encoding thread to an output that may not be ready for it yet. Samples pass through the
 * encoder on that thread, and Put filters the resulting bytes, then stores them or writes them to
 * the file. Finish drains the thread before it flushes the encoder and checks the frame count.
 */
#include "cli/encode/mp3/mp3_segment.h"

#include <algorithm>
#include <array>

#include "cli/encode/encoder_error.h"

namespace tolvek::cli {

Mp3Segment::Mp3Segment(std::unique_ptr<LameStream> lame, std::size_t queued_blocks,
                       EncoderPool* pool, std::optional<Mp3FrameRange> range)
    : pool_(pool), lame_(std::move(lame)), range_(std::move(range)) {
    thread_.emplace(frames_sink_, EncodingThread::kBlockSize, queued_blocks);
}

Mp3Segment::~Mp3Segment() {
    thread_.reset();
    if (pool_ != nullptr) {
        pool_->Release();
    }
}

void Mp3Segment::EndInput(std::optional<std::int64_t> frames) {
    expected_frames_ = frames;
    thread_->EndInput();
}

void Mp3Segment::Limit(std::int64_t frames) {
    const std::lock_guard lock(mutex_);
    range_->Limit(frames);
}

void Mp3Segment::Lead(Mp3FrameFile& file) {
    const std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        return;
    }
    // The stored frames are written and file_ is set under one lock, so the encoding thread cannot
    // slip newer frames in ahead of older ones.
    file.Write(kept_);
    kept_ = {};
    file_ = &file;
}

void Mp3Segment::Finish(Mp3FrameFile& file) {
    Lead(file);
    // Once the thread is done, lame_ can be flushed from here, and its last frames follow all the
    // others.
    thread_->Finish();
    std::vector<unsigned char> last;
    lame_->Flush(last);
    Put(last);
    frames_ = lame_->Frames();
    lame_.reset();
    bool whole = true;
    if (range_) {
        frames_ = range_->kept();
        whole = !unframed_ && range_->whole() && (!range_->limit() || frames_ == *range_->limit());
    }
    if (!whole || (expected_frames_ && frames_ != *expected_frames_)) {
        throw EncoderError(file.path(), Tr("the encoder's frames did not match the samples given"));
    }
}

void Mp3Segment::Put(std::span<const unsigned char> bytes) {
    const std::lock_guard lock(mutex_);
    if (range_) {
        ranged_.clear();
        // After a failure the short circuit keeps Take from being called again; ranged_ then stays
        // empty and Finish throws.
        unframed_ = unframed_ || !range_->Take(bytes, ranged_);
        bytes = ranged_;
    }
    if (file_ != nullptr) {
        file_->Write(bytes);
    } else {
        kept_.insert(kept_.end(), bytes.begin(), bytes.end());
    }
}

void Mp3Segment::Frames::WriteSamples(std::span<const std::int16_t> samples) {
    segment_.lame_->Encode(samples, encoded_);
    segment_.Put(encoded_);
    // Clearing keeps the vector's capacity for the next block.
    encoded_.clear();
}

void Mp3Segment::Frames::WriteSilence(std::int64_t count) {
    static constexpr std::array<std::int16_t, EncodingThread::kBlockSize> kZeros{};
    while (count > 0) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(kZeros.size())));
        WriteSamples(std::span(kZeros.data(), size));
        count -= static_cast<std::int64_t>(size);
    }
}

}  // namespace tolvek::cli
