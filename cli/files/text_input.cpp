#include "cli/files/text_input.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "cli/messages/i18n.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

namespace {

constexpr const char* kNotAFile = TrLater("Is not a regular file and cannot be read as text");

}  // namespace

void CheckTextInput(const std::string& input) {
    if (input == "-") {
        return;
    }
    // Not blocking, so that a named pipe without a writer does not hold the open up.
    const UniqueFd fd(::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.is_open()) {
        const int error_number = errno;
        // A socket cannot be opened at all: it is named for what it is.
        if (::stat(input.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            throw JobRefusedError(Tr(kNotAFile));
        }
        throw IoErrorFromErrno(error_number, input);
    }
    if (::fstat(fd.get(), &info) != 0) {
        ThrowIoErrorFromErrno(input);
    }
    if (S_ISDIR(info.st_mode)) {
        throw JobRefusedError(Tr("Is a folder, not a text file"));
    }
    if (!S_ISREG(info.st_mode)) {
        throw JobRefusedError(Tr(kNotAFile));
    }
}

}  // namespace tolvek::cli
