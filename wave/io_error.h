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
    // The error of a code, with that code's message.
    explicit IoError(int code);

    // Any failure of the system that no condition of the table names: "E/A-Fehler N" with
    // the system's number, even where N is also the code of a named condition.
    static IoError OtherSystemError(int error_number);

    int code() const noexcept { return code_; }
    bool is_other_system_error() const noexcept { return other_system_error_; }

private:
    IoError(int code, std::string message, bool other_system_error);

    int code_;
    bool other_system_error_;
};

// The I/O error of a Linux errno: its condition where the table names one, else the
// system's own number; a missing file is told apart from a missing folder by looking at
// the path's parent.
IoError IoErrorFromErrno(int error_number, const std::string& path);

// The code of that error.
int IoErrorCodeFromErrno(int error_number, const std::string& path);

// Raises the I/O error for errno as it stands after a failed call on path.
[[noreturn]] void ThrowIoErrorFromErrno(const std::string& path);

}  // namespace tolvek
