#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>

namespace tolvek::testing {

// How a job run in a child process ended.
struct JobOutcome {
    bool raised = false;  // false: the job returned normally
    std::string kind;     // "IoError", "TolvekError" or "other"
    int code = 0;         // the I/O error's code
    std::string message;  // what() of the error
};

// Runs job and tells how it ended.
JobOutcome CatchOutcome(const std::function<void()>& job);

// Forks; the child runs limit (which restricts the child alone), then job, and reports
// the outcome on its standard output. A child that dies instead of reporting raises here.
JobOutcome RunJobInChild(const std::function<void()>& limit, const std::function<void()>& job);

// For use inside the child: the kernel refuses writes past bytes, with EFBIG rather than
// the signal that would kill the process.
void LimitFileSize(rlim_t bytes);

// For use inside the child: exactly count further descriptors can be opened.
void LimitFreeDescriptors(int count);

}  // namespace tolvek::testing
