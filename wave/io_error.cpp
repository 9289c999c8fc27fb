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

IoError::IoError(int code) : TolvekError(IoErrorMessage(code)), code_(code) {}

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

int IoErrorCodeFromErrno(int error_number, const std::string& path) {
    switch (error_number) {
        case ENOENT:
            return ParentFolderExists(path) ? kErrorFileNotFound : kErrorPathNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EMFILE:
        case ENFILE:
            return kErrorTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return kErrorAccessDenied;
        default:
            return error_number;
    }
}

void ThrowIoErrorFromErrno(const std::string& path) {
    throw IoError(IoErrorCodeFromErrno(errno, path));
}

}  // namespace tolvek
