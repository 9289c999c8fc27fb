#pragma once

#include <mutex>

namespace tolvek::cli {

// The encoders of a run that may work at once beside the keyer's own: the files that finish
// after they are keyed, and the extra segments of a file encoded on several cores. Shared by
// every file of a run.
class EncoderPool {
public:
    explicit EncoderPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}
    EncoderPool(const EncoderPool&) = delete;
    EncoderPool& operator=(const EncoderPool&) = delete;

    int jobs() const noexcept { return jobs_; }

    // Counts another encoder if one may work now; false, counting nothing, if not.
    bool TryAcquire();
    void Release();

private:
    const int jobs_;
    std::mutex mutex_;
    int working_ = 0;
};

}  // namespace tolvek::cli
