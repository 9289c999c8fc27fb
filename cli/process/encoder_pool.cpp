/*
 * Counts the encoders at work under a mutex: with 4 jobs, three may hold a place at once.
 */
#include "cli/process/encoder_pool.h"

namespace tolvek::cli {

bool EncoderPool::TryAcquire() {
    const std::lock_guard lock(mutex_);
    if (working_ >= jobs_ - 1) {
        return false;
    }
    ++working_;
    return true;
}

void EncoderPool::Release() {
    const std::lock_guard lock(mutex_);
    --working_;
}

}  // namespace tolvek::cli
