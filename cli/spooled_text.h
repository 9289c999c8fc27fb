#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "wave/unique_fd.h"

namespace tolvek::cli {

// A text taken whole from a descriptor (standard input) before it is keyed, so that the text
// job can read it twice: in memory up to a bound, beyond it in a temporary file in $TMPDIR
// (default /tmp). The temporary file loses its name as soon as it is made, so nothing stays
// behind, not even after a crash; path() reaches it through the open descriptor.
class SpooledText {
public:
    static constexpr std::size_t kMemoryBound = std::size_t{16} << 20;

    // Reads input to its end, calling pump before every read (and after a read that a
    // signal interrupted). Every failure raises IoError.
    SpooledText(int input, const std::function<void()>& pump,
                std::size_t memory_bound = kMemoryBound);

    const std::string& path() const noexcept { return path_; }
    bool on_disk() const noexcept { return on_disk_; }

private:
    void Append(const char* data, std::size_t size, std::size_t memory_bound);
    void MoveToDisk();

    UniqueFd fd_;
    std::size_t size_ = 0;
    bool on_disk_ = false;
    std::string path_;
};

}  // namespace tolvek::cli
