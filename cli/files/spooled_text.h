#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "wave/io_error.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

// Standard input could not be kept in the folder for temporary files: the folder, and the
// system's error number of what failed there.
class TemporaryFolderError : public TolvekError {
public:
    TemporaryFolderError(std::string folder, int error_number)
        : TolvekError(IoErrorFromErrno(error_number, folder)),
          folder_(std::move(folder)),
          error_number_(error_number) {}

    const std::string& folder() const noexcept { return folder_; }
    int error_number() const noexcept { return error_number_; }

private:
    std::string folder_;
    int error_number_;
};

// A text taken whole from a descriptor (standard input) before it is keyed, so that the text
// job can read it twice: in memory up to a bound, beyond it in a temporary file in $TMPDIR
// (default /tmp). The temporary file loses its name as soon as it is made, so nothing stays
// behind, not even after a crash; path() reaches it through the open descriptor.
class SpooledText {
public:
    static constexpr std::size_t kMemoryBound = std::size_t{16} << 20;

    // Reads input to its end, calling pump before every read (and after a read that a
    // signal interrupted). A failure of the temporary folder raises TemporaryFolderError,
    // any other IoError.
    SpooledText(int input, const std::function<void()>& pump,
                std::size_t memory_bound = kMemoryBound);

    // Keeps text, made by the program itself (a book's), as standard input is kept.
    explicit SpooledText(std::string_view text, std::size_t memory_bound = kMemoryBound);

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
