/*
 * Checks an output path before it is opened and sorts it into File, a regular file or a free name,
 * or Special, such as a device, a pipe or a link to nothing. Empty names, folders and missing
 * parent folders are refused with JobRefusedError.
 */
#include "cli/parts/output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

std::string QuotedName(const std::string& path) {
    return "„" + path + "“";
}

void CheckFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.wav" has no parent path and lies in the current folder.
    if (folder.empty()) {
        folder = ".";
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            throw JobRefusedError("Der Ordner " + QuotedName(folder) + " existiert nicht");
        }
        if (errno != ENOTDIR) {
            ThrowIoErrorFromErrno(folder);
        }
        // ENOTDIR: a plain file stands further up, as for the folder "a.wav/b".
        throw JobRefusedError(QuotedName(folder) + " ist kein Ordner");
    }
    if (!S_ISDIR(info.st_mode)) {
        throw JobRefusedError(QuotedName(folder) + " ist kein Ordner");
    }
}

}  // namespace

TargetKind CheckOutputTarget(const std::string& path) {
    if (path.empty()) {
        throw JobRefusedError("Der Name der Ausgabedatei ist leer");
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            throw JobRefusedError(QuotedName(path) +
                                  " ist ein Ordner und kann nicht überschrieben werden");
        }
        return S_ISREG(info.st_mode) ? TargetKind::File : TargetKind::Special;
    }
    // Kept because lstat() may overwrite errno.
    const int error_number = errno;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) {
        return TargetKind::Special;  // a link to nothing: open() makes what it names
    }
    if (error_number != ENOENT) {
        // For "a.wav/b.wav" with a plain file a.wav, this refuses the folder by name; stat's own
        // error is raised only if the folder passes.
        CheckFolderOf(path);
        throw IoErrorFromErrno(error_number, path);
    }
    CheckFolderOf(path);
    return TargetKind::File;
}

// Follows a link, so that the file it names is replaced and the link stays; if canonical() fails,
// the path comes back as given.
std::string ReplacedPath(const std::string& path) {
    std::error_code failed;
    if (!std::filesystem::is_symlink(path, failed)) {
        return path;
    }
    const std::filesystem::path resolved = std::filesystem::canonical(path, failed);
    return failed ? path : resolved.string();
}

}  // namespace tolvek::cli
