#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace tolvek::cli {

using SampleBlock = std::vector<std::int16_t>;

// A bounded queue of sample blocks from one producing thread to one consuming thread. The
// producer waits while it is full, the consumer while it is empty; either side can end the
// exchange, and that wakes the other, so that neither waits for ever.
class SampleBlockQueue {
public:
    explicit SampleBlockQueue(std::size_t capacity) : capacity_(capacity) {}

    // Waits for room and queues the block; false, queueing nothing, once the consumer has
    // given up.
    bool Push(SampleBlock block);

    // Waits for the next block; nothing once the producer has closed the queue and every
    // block is taken, or once the consumer has given up.
    std::optional<SampleBlock> Pop();

    // The producer's end: no more blocks come, those queued are still taken.
    void Close();

    // The consumer's end: it takes nothing more; the queued blocks are dropped.
    void GiveUp();

    // A written block handed back by the consumer, so that the producer can fill it again
    // instead of allocating: memory stays at the queue's few blocks.
    void Recycle(SampleBlock block);

    // An empty block for the producer to fill: a recycled one when there is one.
    SampleBlock Spare();

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<SampleBlock> blocks_;
    std::vector<SampleBlock> spares_;
    bool closed_ = false;
    bool given_up_ = false;
};

}  // namespace tolvek::cli
