#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tolvek::cli {

// The most bytes of a chapter's first line that its heading takes.
inline constexpr std::size_t kLongestHeading = 160;

// The most characters of a line that reads as a chapter's heading.
inline constexpr std::size_t kLongestHeadingLine = 80;

// Whether the line at the start of text, which begins with mark, is a heading rather than
// prose that begins with the mark's word: the mark stands as a whole word (no letter or digit
// follows a mark that ends in one), the line holds at most kLongestHeadingLine characters and
// no comma or semicolon, and it ends in ".", "!" or "?" only after the mark and one word
// ("CHAPTER I."). "Chapters 2 and 3 provide" and "Chapter 7, Solving" are prose.
bool IsChapterHeading(std::span<const std::uint8_t> text, std::string_view mark);

// A chapter's heading for its file's title tag, in UTF-8: the text's bytes up to the first
// line end, without control characters and the spaces around; a byte that is not UTF-8 is
// taken as Latin-1, as German texts of one byte a letter have it.
std::string ChapterHeading(std::span<const std::uint8_t> text);

}  // namespace tolvek::cli
