#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "synth/band/band_signals.h"

namespace tolvek {

// Band signals made ahead on a thread of their own while the keyer goes on: their sum, made
// kChunkSamples at a time into a ring of chunks, read in place. The signals are always
// asked for whole chunks, whatever the reader's blocks, so the same signals give the same
// values however the keyer's writes fall, and two of these, read alike, have their chunks'
// ends at the same samples. A failure of a signal on the thread is raised by the Peek that
// reaches it; the values made before it are read first.
class SignalsAhead {
public:
    static constexpr std::size_t kChunkSamples = 4096;
    static constexpr std::int64_t kChunks = 32;

    // A ring for signals whose cost, or their reader's, follows the keying (tone, silence,
    // another station's traffic): one that holds about 12 seconds of sound, so that those
    // costs even out over words and calls; from kChunks to four times as many.
    static std::int64_t ChunksFor(std::int32_t sample_rate) noexcept;

    // signals: at least one; the first written into each chunk, the others added to it in
    // this order; from here on only the thread touches them, and each must outlive this object.
    // chunks: the ring's length, even, at least 2.
    explicit SignalsAhead(std::vector<BandSignals*> signals, std::int64_t chunks = kChunks);
    // Stops the thread once its chunk is made, and waits for it.
    ~SignalsAhead();
    SignalsAhead(const SignalsAhead&) = delete;
    SignalsAhead& operator=(const SignalsAhead&) = delete;

    // The next values, at least one and at most most (above 0), up to the end of their chunk,
    // once they are made; valid until Drop.
    std::span<const double> Peek(std::size_t most);
    // Moves on past the first count values of the last Peek.
    void Drop(std::size_t count) noexcept { read_ += count; }

    // The sum of the signals' peaks.
    double Peak() const noexcept { return peak_; }

private:
    // The thread: makes chunks while the ring has room, until stopped or a signal fails.
    void Make();
    std::span<double> Chunk(std::int64_t index);

    const std::vector<BandSignals*> signals_;
    const std::int64_t chunks_;
    double peak_ = 0;
    // Left unset: each chunk is first written by the thread that makes it, so the keyer's
    // thread neither clears nor first touches its pages.
    std::unique_ptr<double[]> ring_;
    std::mutex mutex_;
    // Each side sleeps until half the ring is made or free, and is woken only then, so that
    // the two threads meet a few times a ring, not at every chunk.
    std::condition_variable made_some_;
    std::condition_variable took_some_;
    // Chunks made and chunks read through, counted from the start, and who sleeps; guarded by
    // mutex_.
    std::int64_t made_ = 0;
    std::int64_t taken_ = 0;
    bool maker_waits_ = false;
    bool reader_waits_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    // The reader's own: the chunk it reads, its place in it, and the chunks it knows made.
    std::int64_t reading_ = 0;
    std::size_t read_ = 0;
    std::int64_t ready_ = 0;
    // Last: it starts once everything above is made.
    std::thread thread_;
};

}  // namespace tolvek
