#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek::test {

// A fresh folder on the real disk, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const noexcept { return path_; }

    // The path of name inside the folder, as a string for the job interfaces.
    std::string File(std::string_view name) const;

    // The names of the folder's entries, sorted, for what a job left behind.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

}  // namespace tolvek::test
