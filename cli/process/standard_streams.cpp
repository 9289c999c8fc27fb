#include "cli/process/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace tolvek::cli {

namespace {

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

// /dev/null in the place of a closed descriptor, open for the rest of the run on purpose.
void HoldWithNull(int fd, int flags) {
    if (IsOpen(fd)) {
        return;
    }
    const int null = ::open("/dev/null", flags);
    if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
    }
}

}  // namespace

StandardStreams HoldStandardStreams() {
    const StandardStreams streams{IsOpen(STDIN_FILENO), IsOpen(STDOUT_FILENO)};
    HoldWithNull(STDIN_FILENO, O_RDONLY);
    HoldWithNull(STDERR_FILENO, O_WRONLY);
    return streams;
}

}  // namespace tolvek::cli
