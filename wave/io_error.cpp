#include "wave/io_error.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tolvek {

std::string IoErrorMessage(int code) {
    switch (code) {
        case kErrorFileNotFound:
            return "Datei nicht gefunden";
        case kErrorPathNotFound:
            return "Ungültiger Dateiname";
        case kErrorTooManyOpenFiles:
            return "Zu viele geöffnete Dateien";
        case kErrorAccessDenied:
            return "Dateizugriff verweigert";
        case kErrorReadBeyondEnd:
            return "Versuch hinter dem Dateiende zu lesen";
        case kErrorDiskFull:
            return "Zu wenig Speicherplatz";
        case kErrorInvalidNumericInput:
            return "Ungültige numerische Eingabe";
        default:
            return "E/A-Fehler " + std::to_string(code);
    }
}

IoError::IoError(int code) : IoError(code, IoErrorMessage(code), false) {}

IoError::IoError(int code, std::string message, bool other_system_error)
    : TolvekError(message), code_(code), other_system_error_(other_system_error) {}

IoError IoError::OtherSystemError(int error_number) {
    return IoError(error_number, "E/A-Fehler " + std::to_string(error_number), true);
}

namespace {

bool ParentFolderExists(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) {
        return true;
    }
    std::error_code ignored;
    return std::filesystem::is_directory(parent, ignored);
}

}  // namespace

IoError IoErrorFromErrno(int error_number, const std::string& path) {
    switch (error_number) {
        case ENOENT:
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

void ThrowIoErrorFromErrno(const std::string& path) {
    throw IoErrorFromErrno(errno, path);
}

}  // namespace tolvek
