/*
 * Passes chunks from a making thread to one reader through a ring. Chunk numbers only grow, and
 * their remainder by the ring's length gives the place. The counts of chunks made and taken change
 * under the mutex, while the samples are written and read outside it, which the counts allow by
 * keeping the two sides on different chunks.
 */
#include "synth/band/signals_ahead.h"

#include <algorithm>

namespace tolvek {

namespace {

double PeakOf(const std::vector<BandSignals*>& signals) {
    double peak = 0;
    for (const BandSignals* signal : signals) {
        peak += signal->Peak();
    }
    return peak;
}

constexpr std::int64_t kRingSeconds = 12;

}  // namespace

std::int64_t SignalsAhead::ChunksFor(std::int32_t sample_rate) noexcept {
    const std::int64_t samples = kRingSeconds * sample_rate;
    const auto chunk = static_cast<std::int64_t>(kChunkSamples);
    // Rounds up to an even number of chunks, so that half the ring is whole. At 16000 samples a
    // second, 192000 samples give 48 chunks; at 8000 the result is 24, raised to 32.
    const std::int64_t chunks = (samples + 2 * chunk - 1) / (2 * chunk) * 2;
    return std::clamp(chunks, kChunks, 4 * kChunks);
}

SignalsAhead::SignalsAhead(std::vector<BandSignals*> signals, std::int64_t chunks)
    : signals_(std::move(signals)),
      chunks_(chunks),
      peak_(PeakOf(signals_)),
      ring_(std::make_unique_for_overwrite<double[]>(kChunkSamples *
                                                     static_cast<std::size_t>(chunks_))),
      thread_([this] { Make(); }) {}

SignalsAhead::~SignalsAhead() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so that the maker cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    took_some_.notify_one();
    thread_.join();
}

std::span<double> SignalsAhead::Chunk(std::int64_t index) {
    return std::span(ring_.get() + static_cast<std::size_t>(index % chunks_) * kChunkSamples,
                     kChunkSamples);
}

void SignalsAhead::Make() {
    for (std::int64_t next = 0;; ++next) {
        {
            std::unique_lock lock(mutex_);
            // A full ring: the next chunk would land on the one the reader may still be in. With
            // 32 chunks the maker resumes once 16 or fewer are untaken.
            if (next - taken_ == chunks_) {
                maker_waits_ = true;
                took_some_.wait(lock, [&] { return stopping_ || next - taken_ <= chunks_ / 2; });
                maker_waits_ = false;
            }
            if (stopping_) {
                return;
            }
        }
        const std::span<double> chunk = Chunk(next);
        std::exception_ptr failure;
        try {
            signals_.front()->WriteTo(chunk);
            for (std::size_t i = 1; i < signals_.size(); ++i) {
                signals_[i]->AddTo(chunk);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            if (failure) {
                failure_ = failure;
            } else {
                // Raised only after the chunk is filled, since the reader goes no further than
                // made_. A failed chunk is not counted.
                made_ = next + 1;
            }
            wake = reader_waits_ && (failure || made_ - taken_ >= chunks_ / 2);
        }
        if (wake) {
            made_some_.notify_one();
        }
        if (failure) {
            return;
        }
    }
}

std::span<const double> SignalsAhead::Peek(std::size_t most) {
    if (read_ == kChunkSamples) {
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            // A chunk read to its end is given back here, on the next Peek, and not in Drop.
            taken_ = ++reading_;
            wake = maker_waits_ && made_ - taken_ <= chunks_ / 2;
        }
        if (wake) {
            took_some_.notify_one();
        }
        read_ = 0;
    }
    // The lock is needed only when the chunks last known made are used up.
    if (reading_ == ready_) {
        std::unique_lock lock(mutex_);
        if (made_ == reading_ && !failure_) {
            // Woken when half the ring is made, not at every chunk.
            reader_waits_ = true;
            made_some_.wait(lock, [&] { return made_ - reading_ >= chunks_ / 2 || failure_; });
            reader_waits_ = false;
        }
        // Chunks made before a failure are still handed out; the exception is raised on reaching
        // the missing one, and again on later calls.
        if (made_ == reading_) {
            std::rethrow_exception(failure_);
        }
        ready_ = made_;
    }
    return Chunk(reading_).subspan(read_, std::min(most, kChunkSamples - read_));
}

}  // namespace tolvek
