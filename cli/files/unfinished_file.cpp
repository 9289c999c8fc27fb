#include "cli/files/unfinished_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "wave/io_error.h"
#include "wave/unique_fd.h"

namespace tolvek::cli {

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;

constexpr std::string_view kRandomPart = "XXXXXX";
constexpr long kUsualLongestName = 255;

// The longest name the target's folder takes.
std::size_t LongestNameIn(const std::filesystem::path& folder) {
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return static_cast<std::size_t>(longest > 0 ? longest : kUsualLongestName);
}

// The target's name cut to at most size bytes, before a character rather than inside one.
std::string CutName(const std::string& name, std::size_t size) {
    if (name.size() <= size) {
        return name;
    }
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0U) == 0x80U) {
        --size;
    }
    return name.substr(0, size);
}

// A name that the target's folder still takes when the target's own is about as long as
// allowed: the target's name is cut short, the rest stays, so that it is still hidden and
// marked, and mkstemp still makes it unique.
std::string UnfinishedTemplate(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string mark = std::string(kUnfinishedMark) + std::string(kRandomPart);
    const std::size_t longest = LongestNameIn(path.parent_path());
    const std::size_t room = longest > mark.size() + 1 ? longest - mark.size() - 1 : 0;
    const std::string name = "." + CutName(path.filename().string(), room) + mark;
    return (path.parent_path() / name).string();
}

// The mode of the file it replaces, else what open() would give a new one under the umask.
mode_t ModeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & kPermissionBits;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

void CloseChecked(UniqueFd& fd, const std::string& path) {
    if (::close(fd.Release()) != 0) {
        ThrowIoErrorFromErrno(path);
    }
}

// Data that a later write-back would lose shows here, while the old file still stands.
void SyncToDisk(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.is_open() || ::fsync(fd.get()) != 0) {
        ThrowIoErrorFromErrno(path);
    }
    CloseChecked(fd, path);
}

}  // namespace

UnfinishedFile::UnfinishedFile(const std::string& target) : target_(target) {
    std::string name = UnfinishedTemplate(target);
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    UniqueFd fd(::mkstemp(buffer.data()));
    if (!fd.is_open()) {
        ThrowIoErrorFromErrno(target);
    }
    path_ = buffer.data();
    // The destructor does not run for a constructor that fails: the file goes here then.
    try {
        if (::fchmod(fd.get(), ModeFor(target)) != 0) {
            ThrowIoErrorFromErrno(path_);
        }
        CloseChecked(fd, path_);
    } catch (...) {
        ::unlink(path_.c_str());
        throw;
    }
}

UnfinishedFile::~UnfinishedFile() {
    if (!committed_) {
        ::unlink(path_.c_str());
    }
}

void UnfinishedFile::Commit() {
    SyncToDisk(path_);
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
        ThrowIoErrorFromErrno(target_);
    }
    committed_ = true;
}

}  // namespace tolvek::cli
