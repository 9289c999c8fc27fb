#pragma once

#include <string>

namespace tolvek::cli {

// The name a file is written under until it is complete: hidden beside its target, so that
// a rename replaces the target on the same file system and no glob of the outputs (*.mp3,
// *.txt) picks up a leftover: ".NAME.EXT.tolvek-unfinished-XXXXXX", with NAME.EXT cut short
// where the whole would pass the longest name the folder takes.
inline constexpr const char* kUnfinishedMark = ".tolvek-unfinished-";

// A file made under a unique unfinished name beside target (mkstemp), with the mode the
// target has or a new file would get. Commit syncs it to the disk and renames it over the
// target; until then the destructor removes it, so a failed job leaves the target as it was.
class UnfinishedFile {
public:
    explicit UnfinishedFile(const std::string& target);
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;
    ~UnfinishedFile();

    const std::string& path() const noexcept { return path_; }

    void Commit();

private:
    std::string target_;
    std::string path_;
    bool committed_ = false;
};

}  // namespace tolvek::cli
