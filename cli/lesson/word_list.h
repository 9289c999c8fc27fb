#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek::cli {

// The words of a list, one or more to a line, separated by spaces, tabs and line ends. They
// are held in the list's own buffer, each ended by a zero byte, with the place of every 64th:
// a list takes about its own size in memory however short its words.
class WordList {
public:
    // The words of text, split in its own buffer.
    explicit WordList(std::string text);

    std::size_t size() const noexcept { return count_; }

    // The word at index, below size().
    std::string_view operator[](std::size_t index) const;

private:
    std::string letters_;
    std::vector<std::uint64_t> every_64th_;  // where word 0, 64, 128, ... begins
    std::size_t count_ = 0;
};

// The text of the list at path, or of standard input for "-". Raises the IoError or
// JobRefusedError of an input that cannot be read (missing, a folder, a device).
std::string ReadWordListText(const std::string& path);

}  // namespace tolvek::cli
