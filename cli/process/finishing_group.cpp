/*
 * Finishes outputs on threads of their own, each holding one place in the pool. Hand starts a
 * thread; Finish runs on it, marks its entry done and gives the place back; a later Hand or Wait
 * joins the marked entries. The mutex guards the list, the done flags and the first failure, which
 * is raised on the caller's side. The container is a list because each thread keeps a reference to
 * its entry while others come and go.
 */
#include "cli/process/finishing_group.h"

#include "cli/process/signals_blocked.h"

namespace tolvek::cli {

FinishingGroup::~FinishingGroup() {
    for (Finishing& finishing : finishings_) {
        finishing.thread.join();
    }
}

void FinishingGroup::Hand(std::unique_ptr<JobOutput> output, std::int64_t sample_count,
                          std::int32_t sample_rate, std::string path) {
    JoinFinished();
    // Throws before output is finished if an earlier file failed; output is then destroyed with
    // the call.
    RaiseFailure();
    // With no encoder to spare (they may be this very file's segments) the keyer finishes
    // the file itself.
    if (!pool_.TryAcquire()) {
        output->Finish(sample_count, sample_rate, JobEnding::kDone);
        return;
    }
    Finishing* finishing = nullptr;
    {
        const std::lock_guard lock(mutex_);
        finishing = &finishings_.emplace_back();
    }
    try {
        const SignalsBlocked blocked;
        finishing->thread = std::thread(
            [this, output = std::move(output), sample_count, sample_rate, path = std::move(path),
             finishing]() mutable { Finish(output, sample_count, sample_rate, path, *finishing); });
    } catch (...) {
        const std::lock_guard lock(mutex_);
        // An entry left here would never be marked done, so Wait would not return, and the
        // destructor would join a thread that never started.
        finishings_.pop_back();
        pool_.Release();
        throw;
    }
}

void FinishingGroup::Finish(std::unique_ptr<JobOutput>& output, std::int64_t sample_count,
                            std::int32_t sample_rate, const std::string& path,
                            Finishing& finishing) noexcept {
    std::exception_ptr failure;
    try {
        output->Finish(sample_count, sample_rate, JobEnding::kDone);
    } catch (...) {
        failure = std::current_exception();
    }
    // A file that failed is removed before its failure is told.
    output.reset();
    {
        const std::lock_guard lock(mutex_);
        if (failure && !failure_) {
            failure_ = failure;
            failed_path_ = path;
        }
        finishing.done = true;
        changed_.notify_all();
    }
    pool_.Release();
}

void FinishingGroup::JoinFinished() {
    // The marked entries move to a local list, so that the joins run without the lock and hold up
    // no other finishing thread.
    std::list<Finishing> finished;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = finishings_.begin(); it != finishings_.end();) {
            // Taken before the splice, after which the iterator belongs to the other list.
            const auto next = std::next(it);
            if (it->done) {
                finished.splice(finished.end(), finishings_, it);
            }
            it = next;
        }
    }
    for (Finishing& finishing : finished) {
        finishing.thread.join();
    }
}

bool FinishingGroup::Done() {
    const std::lock_guard lock(mutex_);
    for (const Finishing& finishing : finishings_) {
        if (!finishing.done) {
            return false;
        }
    }
    return true;
}

void FinishingGroup::Wait() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] {
            for (const Finishing& finishing : finishings_) {
                if (!finishing.done) {
                    return false;
                }
            }
            return true;
        });
    }
    JoinFinished();
    RaiseFailure();
}

void FinishingGroup::RaiseFailure() {
    const std::lock_guard lock(mutex_);
    // The failure is not cleared, so each later Hand or Wait raises it again.
    if (failure_) {
        throw FinishFailure(failed_path_, failure_);
    }
}

}  // namespace tolvek::cli
