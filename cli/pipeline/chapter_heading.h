#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tolvek::cli {

// The most bytes of a chapter's first line that its heading takes.
inline constexpr std::size_t kLongestHeading = 160;

// A chapter's heading for its file's title tag, in UTF-8: the text's bytes up to the first
// line end, without control characters and the spaces around; a byte that is not UTF-8 is
// taken as Latin-1, as German texts of one byte a letter have it.
std::string ChapterHeading(std::span<const std::uint8_t> text);

}  // namespace tolvek::cli
