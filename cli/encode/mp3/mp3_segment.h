#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "cli/encode/mp3/lame_stream.h"
#include "cli/encode/mp3/mp3_frame_file.h"
#include "cli/encode/mp3/mp3_frame_range.h"
#include "cli/process/encoder_pool.h"
#include "cli/process/encoding_thread.h"

namespace tolvek::cli {

// One segment of an MP3 stream, encoded by a LAME state of its own on a thread of its own. Its
// frames go to the file in the segments' order: straight through once it leads (it is the
// oldest unfinished segment), kept in memory until then.
class Mp3Segment {
public:
    // pool: where the segment's place as an extra encoder came from, given back when it ends
    // (by the caller when the segment cannot be made); none for the one encoder a file always
    // has. queued_blocks: how far its input may run ahead of its encoding. range: the frames
    // kept of a primed segment's stream; none keeps every byte as LAME writes it.
    Mp3Segment(std::unique_ptr<LameStream> lame, std::size_t queued_blocks, EncoderPool* pool,
               std::optional<Mp3FrameRange> range = std::nullopt);
    Mp3Segment(const Mp3Segment&) = delete;
    Mp3Segment& operator=(const Mp3Segment&) = delete;
    ~Mp3Segment();

    SampleSink& input() { return *thread_; }
    bool pooled() const noexcept { return pool_ != nullptr; }
    // Whether its encoding or its writing has failed: Finish raises it.
    bool failed() const noexcept { return thread_->Failed(); }

    // No more samples come: the thread encodes the rest while the caller goes on. A segment
    // that ends at a cut must make exactly frames frames.
    void EndInput(std::optional<std::int64_t> frames = std::nullopt);
    // A primed segment keeps frames frames after its run-in; told before the samples past its
    // cut come.
    void Limit(std::int64_t frames);
    // From now on the frames go straight to file, those kept first.
    void Lead(Mp3FrameFile& file);
    // Waits until every sample given is encoded, ends the stream and writes its last frames;
    // raises what failed. Leads first if it did not yet.
    void Finish(Mp3FrameFile& file);

    // Its frames, once finished.
    std::int64_t frames() const noexcept { return frames_; }

private:
    // The thread's end of the segment: samples in, frames out.
    class Frames final : public SampleSink {
    public:
        explicit Frames(Mp3Segment& segment) : segment_(segment) {}
        void WriteSamples(std::span<const std::int16_t> samples) override;
        void WriteSilence(std::int64_t count) override;

    private:
        Mp3Segment& segment_;
        std::vector<unsigned char> encoded_;
    };

    void Put(std::span<const unsigned char> bytes);

    EncoderPool* pool_;  // first: the place is given back after the thread ends
    std::unique_ptr<LameStream> lame_;
    std::optional<std::int64_t> expected_frames_;
    std::int64_t frames_ = 0;
    std::mutex mutex_;
    Mp3FrameFile* file_ = nullptr;  // set once the segment leads
    std::vector<unsigned char> kept_;
    std::optional<Mp3FrameRange> range_;  // guarded by mutex_
    bool unframed_ = false;               // bytes came that were no frames
    std::vector<unsigned char> ranged_;
    Frames frames_sink_{*this};
    std::optional<EncodingThread> thread_;  // last: it stops before what it uses goes
};

}  // namespace tolvek::cli
