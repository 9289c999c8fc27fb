#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/file_encoder.h"
#include "cli/encode/mp3/lame_stream.h"
#include "cli/encode/mp3/mp3_frame_file.h"
#include "cli/encode/mp3/mp3_segment.h"
#include "cli/encode/mp3/primed_cutter.h"
#include "cli/encode/mp3/segment_cutter.h"
#include "cli/process/encoder_pool.h"

namespace tolvek::cli {

// An MP3 file written through LAME at one constant bit rate, with an ID3v2 tag in front when it has
// tags. The stream is cut inside its silences into segments of about half a million samples,
// each encoded by its own LAME state, several at once when the pool has room; joined, their
// frames decode to the timing of one stream. A sound without silences is cut anyway, with
// primed encoders (PrimedCutter). The cuts depend on the samples alone, so the file is the
// same however many encoders made it.
//
// In a file the first frame is written at Close: LAME's info header, with the encoder's delay
// and padding and the frame count of the whole stream, so that a gapless decoder gives exactly
// the samples written; a pipe, where nothing can be rewritten, gets the frames without it.
// Every failure raises an EncoderError or the I/O error of the path.
class Mp3Writer final : public FileEncoder, private SegmentReceiver, private PrimedReceiver {
public:
    Mp3Writer(std::string path, std::int32_t sample_rate, const EncoderSettings& settings,
              EncoderPool* pool = nullptr);
    Mp3Writer(const Mp3Writer&) = delete;
    Mp3Writer& operator=(const Mp3Writer&) = delete;
    ~Mp3Writer() override = default;

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    // Encodes the rest, writes the info header and closes the file.
    void Close() override;

private:
    void Samples(std::span<const std::int16_t> samples) override;
    void Silence(std::int64_t count) override;
    void Cut(std::int64_t frames) override;
    void Limit(std::int64_t frames) override;
    void Cut(std::span<const std::int16_t> run, std::int64_t skipped) override;

    // range: the frames a primed segment keeps.
    void StartSegment(std::optional<Mp3FrameRange> range);
    bool OwnEncoderBusy() const;
    // The first segment's LAME state, made with the file, then a new one for each.
    std::unique_ptr<LameStream> NextLame();
    void FinishOldest();
    void WriteInfoFrame();

    std::string path_;
    std::int32_t sample_rate_;
    EncoderSettings settings_;
    EncoderPool* pool_;
    Mp3FrameFile file_;
    LameWrapping wrapping_;
    std::unique_ptr<LameStream> first_lame_;  // until the first segment takes it
    std::int64_t frame_size_ = 0;
    std::int64_t delay_ = 0;
    SegmentCutter cutter_;
    std::optional<PrimedCutter> primed_;  // instead of cutter_ for a sound without silences
    // Where each finished segment's frames lie, for the info frame's seek table.
    struct FinishedSegment {
        std::int64_t frames = 0;
        std::int64_t start = 0;  // bytes of frames before it
        std::int64_t end = 0;
    };
    std::vector<FinishedSegment> finished_;
    bool closed_ = false;
    std::deque<std::unique_ptr<Mp3Segment>> segments_;  // last: their threads end first
};

}  // namespace tolvek::cli
