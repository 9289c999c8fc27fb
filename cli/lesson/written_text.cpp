#include "cli/lesson/written_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "wave/io_error.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

void WriteTextFile(const std::string& path, std::string_view text) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.is_open()) {
        ThrowIoErrorFromErrno(path);
    }
    while (!text.empty()) {
        const ssize_t written = ::write(fd.get(), text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoErrorFromErrno(path);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd.Release()) != 0) {
        ThrowIoErrorFromErrno(path);
    }
}

}  // namespace tolvek::cli
