/*
 * Turns error numbers into exceptions that carry a failure code, its values and a German message.
 * IoErrorFromErrno maps the errno values it knows to the program's own codes and wraps the rest
 * with OtherSystemError; IoError then finds the failure code, whose text GermanText supplies.
 */
#include "wave/io_error.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "wave/german_text.h"

namespace tolvek {

// The base class is initialised first, so the message is built from values before they are moved
// into values_.
TolvekError::TolvekError(FailureCode code, std::vector<std::string> values)
    : std::runtime_error(GermanText(code, values)),
      failure_code_(code),
      values_(std::move(values)) {}

// The text of kWorded is a bare "%s", so worded becomes the message unchanged, even with a "%s" of
// its own.
TolvekError::TolvekError(const std::string& worded) : TolvekError(FailureCode::kWorded, {worded}) {}

namespace {

// The failure code of an I/O error code of the program's own; any other is the system's.
FailureCode FailureOf(int code) {
    switch (code) {
        case kErrorFileNotFound:
            return FailureCode::kFileNotFound;
        case kErrorPathNotFound:
            return FailureCode::kPathNotFound;
        case kErrorTooManyOpenFiles:
            return FailureCode::kTooManyOpenFiles;
        case kErrorAccessDenied:
            return FailureCode::kAccessDenied;
        case kErrorReadBeyondEnd:
            return FailureCode::kReadBeyondEnd;
        case kErrorDiskFull:
            return FailureCode::kDiskFull;
        case kErrorInvalidNumericInput:
            return FailureCode::kInvalidNumericInput;
        default:
            return FailureCode::kOtherIoError;
    }
}

// Of the failures FailureOf returns, only kOtherIoError has a place for a value in its text.
std::vector<std::string> ValuesOf(FailureCode failure, int code) {
    if (failure == FailureCode::kOtherIoError) {
        return {std::to_string(code)};
    }
    return {};
}

}  // namespace

std::string IoErrorMessage(int code) {
    const FailureCode failure = FailureOf(code);
    return GermanText(failure, ValuesOf(failure, code));
}

IoError::IoError(int code) : IoError(code, false) {}

// With other_system_error the number skips FailureOf, so that it is not taken for one of the
// program's codes: OtherSystemError(5) reads "E/A-Fehler 5".
IoError::IoError(int code, bool other_system_error)
    : TolvekError(other_system_error ? FailureCode::kOtherIoError : FailureOf(code),
                  other_system_error ? std::vector<std::string>{std::to_string(code)}
                                     : ValuesOf(FailureOf(code), code)),
      code_(code),
      other_system_error_(other_system_error) {}

IoError IoError::OtherSystemError(int error_number) {
    return IoError(error_number, true);
}

namespace {

bool ParentFolderExists(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "text.txt" has no parent part and lies in the current folder.
    if (parent.empty()) {
        return true;
    }
    // With an error_code, is_directory() does not throw; a folder that cannot be examined counts
    // as missing.
    std::error_code ignored;
    return std::filesystem::is_directory(parent, ignored);
}

}  // namespace

IoError IoErrorFromErrno(int error_number, const std::string& path) {
    switch (error_number) {
        case ENOENT:
            // ENOENT does not say which part is missing: for "/a/b.txt" this gives
            // kErrorPathNotFound without a folder "/a" and kErrorFileNotFound with it.
            return IoError(ParentFolderExists(path) ? kErrorFileNotFound : kErrorPathNotFound);
        case ENOTDIR:
            return IoError(kErrorPathNotFound);
        case EMFILE:
        case ENFILE:
            return IoError(kErrorTooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return IoError(kErrorAccessDenied);
        default:
            return IoError::OtherSystemError(error_number);
    }
}

int IoErrorCodeFromErrno(int error_number, const std::string& path) {
    return IoErrorFromErrno(error_number, path).code();
}

// Reads errno itself, so it has to be called before anything else can change errno after the
// failed call.
void ThrowIoErrorFromErrno(const std::string& path) {
    throw IoErrorFromErrno(errno, path);
}

}  // namespace tolvek
