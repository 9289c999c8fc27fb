/*
 * Passes blocks from producer to consumer under one mutex, with one condition variable for both
 * directions. Each change to the queued blocks or to an end flag wakes whoever waits. Spares
 * travel back without a wake-up, since nobody waits for them.
 */
#include "cli/process/sample_block_queue.h"

namespace tolvek::cli {

bool SampleBlockQueue::Push(SampleBlock block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return given_up_ || blocks_.size() < capacity_; });
    if (given_up_) {
        return false;
    }
    blocks_.push_back(std::move(block));
    changed_.notify_all();
    return true;
}

std::optional<SampleBlock> SampleBlockQueue::Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return given_up_ || closed_ || !blocks_.empty(); });
    // A closed queue is still drained: with two blocks left, Pop returns both and only then
    // nothing.
    if (given_up_ || blocks_.empty()) {
        return std::nullopt;
    }
    SampleBlock block = std::move(blocks_.front());
    blocks_.pop_front();
    changed_.notify_all();
    return block;
}

void SampleBlockQueue::Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

void SampleBlockQueue::GiveUp() {
    const std::lock_guard lock(mutex_);
    given_up_ = true;
    blocks_.clear();
    changed_.notify_all();
}

void SampleBlockQueue::Recycle(SampleBlock block) {
    // Clearing keeps the vector's storage, which is what makes the block worth reusing.
    block.clear();
    const std::lock_guard lock(mutex_);
    // With a capacity of 8 a ninth spare is still kept and a tenth is freed.
    if (spares_.size() <= capacity_) {
        spares_.push_back(std::move(block));
    }
}

SampleBlock SampleBlockQueue::Spare() {
    const std::lock_guard lock(mutex_);
    if (spares_.empty()) {
        return {};
    }
    SampleBlock block = std::move(spares_.back());
    spares_.pop_back();
    return block;
}

}  // namespace tolvek::cli
