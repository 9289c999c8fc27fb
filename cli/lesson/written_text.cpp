/*
 * Puts the text in place of whatever the file held, through one descriptor. The UniqueFd owns it
 * until the final close, so a failed write still closes it.
 */
#include "cli/lesson/written_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <span>

#include "wave/descriptor_write.h"
#include "wave/io_error.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

void WriteTextFile(const std::string& path, std::string_view text) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.is_open()) {
        ThrowIoErrorFromErrno(path);
    }
    if (const DescriptorWriteResult result =
            WriteToDescriptor(fd.get(), std::as_bytes(std::span(text.data(), text.size())));
        !result.complete()) {
        throw IoErrorFromErrno(result.error_number, path);
    }
    // Release() hands over the descriptor first, so the destructor does not close it again.
    // close() can report a write failure that came late.
    if (::close(fd.Release()) != 0) {
        ThrowIoErrorFromErrno(path);
    }
}

}  // namespace tolvek::cli
