#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

private:
    std::filesystem::path path_;
};

// The whole content of a file; fails the test when it cannot be read.
std::string ReadFileBytes(const std::string& path);

void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace tolvek::test
