#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli/process/encoder_pool.h"
#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// A file that failed while it was finished beside the keyer: its path, and what it raised.
class FinishFailure : public std::runtime_error {
public:
    FinishFailure(std::string path, std::exception_ptr failure)
        : std::runtime_error("finishing " + path + " failed"),
          path_(std::move(path)),
          failure_(std::move(failure)) {}

    const std::string& path() const noexcept { return path_; }
    const std::exception_ptr& failure() const noexcept { return failure_; }

private:
    std::string path_;
    std::exception_ptr failure_;
};

// The files of one text that finish beside the keyer, each on a thread of its own while
// the keyer goes on: the rest of an encoder's queue is written, the stream ended, the file
// renamed into place. When the pool has no encoder to spare (with one job, always), Hand
// finishes the file itself, as a lone encoder does.
// The destructor waits for every file handed over.
class FinishingGroup {
public:
    explicit FinishingGroup(EncoderPool& pool) : pool_(pool) {}
    FinishingGroup(const FinishingGroup&) = delete;
    FinishingGroup& operator=(const FinishingGroup&) = delete;
    ~FinishingGroup();

    int jobs() const noexcept { return pool_.jobs(); }
    EncoderPool& pool() noexcept { return pool_; }

    // Has output finished for its samples on a thread when the pool has room, else finishes
    // it here. Raises a FinishFailure for a file of this group that failed before.
    void Hand(std::unique_ptr<JobOutput> output, std::int64_t sample_count,
              std::int32_t sample_rate, std::string path);

    // Whether every file handed over is finished.
    bool Done();

    // Waits for every file handed over; raises a FinishFailure for the first that failed.
    void Wait();

private:
    struct Finishing {
        std::thread thread;
        bool done = false;
    };

    void Finish(std::unique_ptr<JobOutput>& output, std::int64_t sample_count,
                std::int32_t sample_rate, const std::string& path, Finishing& finishing) noexcept;
    void JoinFinished();
    void RaiseFailure();

    EncoderPool& pool_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<Finishing> finishings_;
    std::exception_ptr failure_;  // the first failure, from the thread that met it
    std::string failed_path_;
};

}  // namespace tolvek::cli
