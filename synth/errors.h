#pragma once

#include <cstdint>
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

// Floating-point division by zero, as met when the sample rate becomes 0 during a tone.
class DivisionByZeroError : public TolvekError {
public:
    DivisionByZeroError();
};

// A text that is not an integer, e.g. in the sample-rate box.
class ConversionError : public TolvekError {
public:
    explicit ConversionError(const std::string& text);
};

// A job that refuses to start or to go on with the settings or paths it was given.
class JobRefusedError : public TolvekError {
public:
    using TolvekError::TolvekError;
};

// A Morse file that would pass what the WAV header's 32-bit sizes can describe.
class WaveTooLargeError : public TolvekError {
public:
    WaveTooLargeError();
};

// The text of the error box: the message, with a full stop added when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace tolvek
