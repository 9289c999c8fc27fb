/*
 * Gathers samples into blocks on the caller's thread and passes them through a bounded queue to a
 * second thread, which writes them to the target. Finish belongs after the last write; without it
 * the destructor drops the blocks still queued. The caller reads failure_ only after joining the
 * thread, so it needs no lock.
 */
#include "cli/process/encoding_thread.h"

#include <algorithm>

#include "cli/process/signals_blocked.h"

namespace tolvek::cli {

EncodingThread::EncodingThread(SampleSink& target, std::size_t block_size,
                               std::size_t queued_blocks)
    : target_(target), block_size_(std::max<std::size_t>(block_size, 1)), queue_(queued_blocks) {
    block_.reserve(block_size_);
    const SignalsBlocked blocked;
    // Started in the body, when every member that Run touches is initialised.
    thread_ = std::thread([this] { Run(); });
}

EncodingThread::~EncodingThread() {
    if (thread_.joinable()) {
        // Without this the thread could wait in Pop for ever, and the join with it.
        queue_.GiveUp();
        thread_.join();
    }
}

void EncodingThread::Run() noexcept {
    try {
        while (std::optional<SampleBlock> block = queue_.Pop()) {
            target_.WriteSamples(*block);
            queue_.Recycle(std::move(*block));
        }
    } catch (...) {
        failure_ = std::current_exception();
        failed_.store(true, std::memory_order_release);
        // Wakes a producer waiting in Push, whose false result leads to RaiseFailure.
        queue_.GiveUp();
    }
}

void EncodingThread::WriteSamples(std::span<const std::int16_t> samples) {
    while (!samples.empty()) {
        // With blocks of 16384 and 16000 samples held, a span of 1000 gives 384 to this block and
        // 616 to the next.
        const std::size_t size = std::min(samples.size(), block_size_ - block_.size());
        block_.insert(block_.end(), samples.begin(), samples.begin() + static_cast<long>(size));
        samples = samples.subspan(size);
        if (block_.size() == block_size_) {
            PushBlock();
        }
    }
}

void EncodingThread::WriteSilence(std::int64_t count) {
    while (count > 0) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(count, static_cast<std::int64_t>(block_size_ - block_.size())));
        block_.resize(block_.size() + size, 0);
        count -= static_cast<std::int64_t>(size);
        if (block_.size() == block_size_) {
            PushBlock();
        }
    }
}

void EncodingThread::PushBlock() {
    SampleBlock full = std::move(block_);
    block_ = queue_.Spare();
    block_.reserve(block_size_);
    if (!queue_.Push(std::move(full))) {
        RaiseFailure();
    }
}

void EncodingThread::EndInput() {
    if (input_ended_) {
        return;
    }
    // Set before the push, so that a push that throws is not tried again by a later call.
    input_ended_ = true;
    if (!block_.empty()) {
        PushBlock();
    }
    queue_.Close();
}

void EncodingThread::Finish() {
    if (thread_.joinable()) {
        EndInput();
        thread_.join();
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void EncodingThread::RaiseFailure() {
    if (thread_.joinable()) {
        thread_.join();
    }
    std::rethrow_exception(failure_);
}

}  // namespace tolvek::cli
