#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "wave/failure_code.h"

namespace tolvek {

// Base of every failure the program reports: a code and its values, which each edge puts in
// words from its own table; what() is the window's German text of them.
class TolvekError : public std::runtime_error {
public:
    TolvekError(FailureCode code, std::vector<std::string> values);

    // A failure worded already by whoever raises it (the command line's own checks).
    explicit TolvekError(const std::string& worded);

    FailureCode failure_code() const noexcept { return failure_code_; }
    const std::vector<std::string>& values() const noexcept { return values_; }

private:
    FailureCode failure_code_;
    std::vector<std::string> values_;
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
    IoError(int code, bool other_system_error);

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
