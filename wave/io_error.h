#pragma once

#include <stdexcept>
#include <string>

namespace tolvek {

// Base of every failure the program reports; what() is the German text the user sees.
class TolvekError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Codes of the I/O error that are the program's own rather than the system's.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorReadBeyondEnd = 100;
inline constexpr int kErrorDiskFull = 101;
inline constexpr int kErrorInvalidNumericInput = 106;

// The German message for an I/O error code.
std::string IoErrorMessage(int code);

class IoError : public TolvekError {
public:
    explicit IoError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// Maps a Linux errno onto the I/O error codes; a missing file is told apart from a
// missing folder by looking at the path's parent.
int IoErrorCodeFromErrno(int error_number, const std::string& path);

// Raises the I/O error for errno as it stands after a failed call on path.
[[noreturn]] void ThrowIoErrorFromErrno(const std::string& path);

}  // namespace tolvek
