/*
 * Decides, before anything is written, whether an output path is a plain file that may be replaced
 * or something special that must be written through. CheckOutputTarget refuses names that cannot
 * work, and asks CheckFolderOf for the clearer reason when the path itself is not there.
 * ReplacedPath then tells which file a replacement has to take the place of.
 */
#include "cli/files/output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "cli/messages/i18n.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

void CheckFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            throw JobRefusedError(Format(Tr("The folder \"%s\" does not exist"), folder.c_str()));
        }
        // ENOTDIR means that a step further up is a file: for "a.txt/b/c.wav" the folder "a.txt/b"
        // fails here, while for "a.txt/c.wav" stat succeeds on "a.txt" and the check below refuses
        // it.
        if (errno != ENOTDIR) {
            ThrowIoErrorFromErrno(folder);
        }
        throw JobRefusedError(Format(Tr("\"%s\" is not a folder"), folder.c_str()));
    }
    if (!S_ISDIR(info.st_mode)) {
        throw JobRefusedError(Format(Tr("\"%s\" is not a folder"), folder.c_str()));
    }
}

// Whether path, or a link on the way from it, leads into the system's own folders: /dev/stdout
// and /proc/self/fd/1 stand for a descriptor, whose file must be written through, never
// replaced by another file of the same name.
bool ReachesSystemFolders(const std::string& path) {
    constexpr int kLongestChain = 40;
    // Made absolute and normal first, so that "/tmp/../dev/stdout" is recognized by its beginning.
    std::filesystem::path step = std::filesystem::absolute(path).lexically_normal();
    // The bound ends a ring of links that point at each other.
    for (int k = 0; k < kLongestChain; ++k) {
        const std::string text = step.string();
        if (text.starts_with("/dev/") || text.starts_with("/proc/")) {
            return true;
        }
        std::error_code failed;
        if (!std::filesystem::is_symlink(step, failed)) {
            return false;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(step, failed);
        if (failed) {
            return false;
        }
        // A relative target is joined to the link's folder; an absolute one replaces the whole
        // path, as operator/ does.
        step = (step.parent_path() / target).lexically_normal();
    }
    return false;
}

}  // namespace

bool IsStream(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

bool IsDeviceOrStream(const std::string& path) {
    return IsStream(path) || ReachesSystemFolders(path);
}

TargetKind CheckOutputTarget(const std::string& path) {
    if (path.empty()) {
        throw JobRefusedError(Tr("The name of the output file is empty"));
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            throw JobRefusedError(
                Format(Tr("\"%s\" is a folder and cannot be overwritten"), path.c_str()));
        }
        // A regular file reached through /dev/stdout, as when the shell redirects the output, is
        // Special too.
        return S_ISREG(info.st_mode) && !ReachesSystemFolders(path) ? TargetKind::File
                                                                    : TargetKind::Special;
    }
    // Kept now, because the lstat below may overwrite errno.
    const int error_number = errno;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) {
        return TargetKind::Special;  // a link to nothing: open() makes what it names
    }
    if (error_number != ENOENT) {
        // A fault of the folder gives the plainer message; if the folder is fine, the first error
        // is reported.
        CheckFolderOf(path);
        throw IoErrorFromErrno(error_number, path);
    }
    CheckFolderOf(path);
    return TargetKind::File;
}

// Follows a link to its file, so that a replacement leaves the link standing. A link that cannot
// be resolved, such as one to nothing, comes back unchanged.
std::string ReplacedPath(const std::string& path) {
    std::error_code failed;
    if (!std::filesystem::is_symlink(path, failed)) {
        return path;
    }
    const std::filesystem::path resolved = std::filesystem::canonical(path, failed);
    return failed ? path : resolved.string();
}

}  // namespace tolvek::cli
