#include "cli/encode/mp3/mp3_writer.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "cli/encode/encoder_error.h"
#include "cli/encode/mp3/mp3_info_frame.h"

namespace tolvek::cli {

namespace {

// About half a million samples a segment (65 seconds at 8000 Hz, 11 at 48000 Hz): few enough
// joins to cost nothing, and enough segments in a long text to keep every core busy.
constexpr std::int64_t kSegmentSamples = std::int64_t{1} << 19;

// The least padding LAME 3.100 puts after the last sample given: 449 samples in frames of
// 576, 576 in frames of 1152. A segment is cut half a frame short of filling its last frame,
// which leaves room either way; a segment that makes another count of frames fails loudly.
std::int64_t LeastPadding(std::int64_t frame_size) {
    return frame_size >= 1152 ? 576 : 449;
}

// Silence kept before the dropped samples, so that the last sound of a segment has left the
// encoder's filter bank and transform before its frames end.
constexpr std::int64_t kFilterSpread = 576;

SegmentShape ShapeOf(const LameStream& lame) {
    const std::int64_t frame_size = lame.FrameSize();
    const std::int64_t dropped = lame.Delay() + LeastPadding(frame_size) + frame_size / 2;
    return SegmentShape{.frame_size = frame_size,
                        .dropped = dropped,
                        .before = dropped + kFilterSpread,
                        .length = kSegmentSamples};
}

// A primed encoder begins this many frames before its cut, so that its filter bank (512
// samples), its transform's overlap and its model's memory of the granules before are those of
// one stream: the error at a cut is then that of the coding elsewhere, without them 4 to 8 times.
constexpr std::int64_t kRunInFrames = 8;
// The segment before a cut goes on this many frames past it: more than the encoder looks ahead.
constexpr std::int64_t kRunOutFrames = 3;

std::optional<PrimedCutter> PrimedCutterOf(const LameStream& lame,
                                           const EncoderSettings& settings) {
    if (!settings.without_silence) {
        return std::nullopt;
    }
    return PrimedCutter(PrimedShape{.frame_size = lame.FrameSize(),
                                    .run_in_frames = kRunInFrames,
                                    .run_out = kRunOutFrames * lame.FrameSize(),
                                    .length = kSegmentSamples});
}

// Room in a segment's queue for the whole segment, so that the next one can begin while it
// is encoded.
constexpr std::size_t kSegmentBlocks =
    static_cast<std::size_t>(kSegmentSamples) / EncodingThread::kBlockSize + 4;

}  // namespace

Mp3Writer::Mp3Writer(std::string path, std::int32_t sample_rate, const EncoderSettings& settings,
                     EncoderPool* pool)
    : path_(std::move(path)),
      sample_rate_(sample_rate),
      settings_(settings),
      pool_(pool),
      file_(path_),
      wrapping_(LameStream::Wrapping(path_, sample_rate, settings_)),
      first_lame_(std::make_unique<LameStream>(path_, sample_rate, settings_)),
      frame_size_(first_lame_->FrameSize()),
      delay_(first_lame_->Delay()),
      cutter_(ShapeOf(*first_lame_)),
      primed_(PrimedCutterOf(*first_lame_, settings_)) {
    file_.WriteTag(wrapping_.id3v2_tag);
    // LAME makes no info frame where its frame would be too small for it (8 kbit/s): that
    // file plays, with the encoder's delay, as a pipe's does.
    if (file_.seekable() && !wrapping_.info_frame.empty()) {
        file_.WriteBlankInfoFrame(wrapping_.info_frame);
    }
    StartSegment(primed_ ? std::optional<Mp3FrameRange>(0) : std::nullopt);
}

void Mp3Writer::WriteSamples(std::span<const std::int16_t> samples) {
    if (closed_) {
        throw EncoderError(path_, Tr("the file is closed"));
    }
    if (primed_) {
        primed_->Feed(samples, *this);
    } else {
        cutter_.Feed(samples, *this);
    }
}

void Mp3Writer::WriteSilence(std::int64_t count) {
    if (closed_) {
        throw EncoderError(path_, Tr("the file is closed"));
    }
    if (!primed_) {
        cutter_.FeedSilence(count);
        return;
    }
    static constexpr std::array<std::int16_t, EncodingThread::kBlockSize> kZeros{};
    while (count > 0) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(kZeros.size())));
        primed_->Feed(std::span(kZeros.data(), size), *this);
        count -= static_cast<std::int64_t>(size);
    }
}

void Mp3Writer::Samples(std::span<const std::int16_t> samples) {
    segments_.back()->input().WriteSamples(samples);
}

void Mp3Writer::Silence(std::int64_t count) {
    segments_.back()->input().WriteSilence(count);
}

void Mp3Writer::Cut(std::int64_t frames) {
    segments_.back()->EndInput(frames);
    // A full disk met by the leading segment is told now, not once the others are encoded.
    if (segments_.front()->failed()) {
        FinishOldest();
    }
    StartSegment(std::nullopt);
}

void Mp3Writer::Limit(std::int64_t frames) {
    segments_.back()->Limit(frames);
}

void Mp3Writer::Cut(std::span<const std::int16_t> run, std::int64_t skipped) {
    segments_.back()->EndInput();
    if (segments_.front()->failed()) {
        FinishOldest();
    }
    StartSegment(Mp3FrameRange(skipped));
    segments_.back()->input().WriteSamples(run);
}

void Mp3Writer::StartSegment(std::optional<Mp3FrameRange> range) {
    // The file's own encoder when its segment is done, else a spare one of the pool; while
    // neither is free, the oldest segment is finished.
    EncoderPool* place = nullptr;
    while (OwnEncoderBusy()) {
        if (pool_ != nullptr && pool_->TryAcquire()) {
            place = pool_;
            break;
        }
        FinishOldest();
    }
    std::unique_ptr<Mp3Segment> segment;
    if (place != nullptr) {
        try {
            segment = std::make_unique<Mp3Segment>(NextLame(), kSegmentBlocks, place, range);
        } catch (const std::system_error&) {
            // No thread to spare under the process's limits: the file's own encoder takes it.
            place->Release();
            while (OwnEncoderBusy()) {
                FinishOldest();
            }
        } catch (...) {
            place->Release();
            throw;
        }
    }
    if (!segment) {
        try {
            segment = std::make_unique<Mp3Segment>(NextLame(), kSegmentBlocks, nullptr, range);
        } catch (const std::system_error& error) {
            throw EncoderError(path_, error.what());
        }
    }
    segments_.push_back(std::move(segment));
    if (segments_.size() == 1) {
        segments_.front()->Lead(file_);
    }
}

bool Mp3Writer::OwnEncoderBusy() const {
    return std::any_of(segments_.begin(), segments_.end(),
                       [](const auto& segment) { return !segment->pooled(); });
}

std::unique_ptr<LameStream> Mp3Writer::NextLame() {
    return first_lame_ ? std::move(first_lame_)
                       : std::make_unique<LameStream>(path_, sample_rate_, settings_);
}

void Mp3Writer::FinishOldest() {
    Mp3Segment& oldest = *segments_.front();
    oldest.Finish(file_);
    // The segments are written in their order: this one's bytes end where the file does.
    const std::int64_t start = finished_.empty() ? file_.info_frame_size() : finished_.back().end;
    finished_.push_back({oldest.frames(), start, file_.stream_bytes()});
    segments_.pop_front();
    if (!segments_.empty()) {
        segments_.front()->Lead(file_);
    }
}

void Mp3Writer::Close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    if (primed_) {
        primed_->End(*this);
    } else {
        cutter_.End(*this);
    }
    segments_.back()->EndInput();
    while (!segments_.empty()) {
        FinishOldest();
    }
    if (file_.info_frame_size() > 0) {
        WriteInfoFrame();
    }
    file_.Close();
}

void Mp3Writer::WriteInfoFrame() {
    Mp3StreamTotals totals;
    for (const FinishedSegment& segment : finished_) {
        totals.frames += segment.frames;
    }
    totals.bytes = file_.stream_bytes();
    const std::int64_t samples = primed_ ? primed_->samples() : cutter_.samples();
    totals.padding = totals.frames * frame_size_ - delay_ - samples;
    totals.sound_crc = file_.sound_crc();
    // Each percent of the frames, at the byte where its frame begins; a segment's frames all
    // have about one size.
    std::int64_t frames_before = 0;
    auto segment = finished_.begin();
    for (std::size_t percent = 0; percent < totals.seek_table.size(); ++percent) {
        const std::int64_t frame = totals.frames * static_cast<std::int64_t>(percent) / 100;
        while (segment != finished_.end() && frame >= frames_before + segment->frames) {
            frames_before += segment->frames;
            ++segment;
        }
        const std::int64_t at =
            segment == finished_.end()
                ? totals.bytes
                : segment->start + (frame - frames_before) * (segment->end - segment->start) /
                                       std::max<std::int64_t>(segment->frames, 1);
        totals.seek_table[percent] =
            static_cast<unsigned char>(std::min<std::int64_t>(255, at * 256 / totals.bytes));
    }
    file_.WriteInfoFrame(RewrittenInfoFrame(wrapping_.info_frame, totals));
}

}  // namespace tolvek::cli
