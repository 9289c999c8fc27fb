#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <thread>

#include "cli/process/sample_block_queue.h"
#include "wave/sample_sink.h"

namespace tolvek::cli {

// A sink that hands its samples, a block at a time, to a thread of its own that writes them
// into the target, so that an encoder runs on one core while the keying runs on another.
// Memory stays within the queue's few blocks.
//
// When the target fails, the thread stops taking blocks and the next write or Finish raises
// the target's error here. When this side ends early (destroyed without Finish), the thread
// stops at once and is joined; the target keeps what it was given.
class EncodingThread final : public SampleSink {
public:
    static constexpr std::size_t kBlockSize = 16384;
    static constexpr std::size_t kQueuedBlocks = 8;

    explicit EncodingThread(SampleSink& target, std::size_t block_size = kBlockSize,
                            std::size_t queued_blocks = kQueuedBlocks);
    EncodingThread(const EncodingThread&) = delete;
    EncodingThread& operator=(const EncodingThread&) = delete;
    ~EncodingThread() override;

    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override;

    // Hands over the last block and ends the queue without waiting: the thread writes the
    // rest while the caller goes on. Nothing may be written after it.
    void EndInput();

    // Hands over the last block, waits until the target has written everything and raises
    // the target's failure, if any.
    void Finish();

    // Whether the target has failed already: Finish will raise it.
    bool Failed() const noexcept { return failed_.load(std::memory_order_acquire); }

private:
    void Run() noexcept;
    void PushBlock();
    [[noreturn]] void RaiseFailure();

    SampleSink& target_;
    const std::size_t block_size_;
    SampleBlockQueue queue_;
    SampleBlock block_;
    bool input_ended_ = false;
    std::exception_ptr failure_;  // written by the thread before it gives up
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

}  // namespace tolvek::cli
