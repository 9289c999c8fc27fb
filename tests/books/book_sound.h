#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek::test {

// The books of the Debian package debian-history, one per language, as installed.
std::string HistoryBook(std::string_view language);

// The titles of a book's table of contents, at every depth in their order, as python3's
// zipfile and ElementTree read them: EPUB 3's toc nav, else the NCX.
std::vector<std::string> ContentsTitles(const std::string& book);

// What the window's charset keys for text, as ReadMorse writes what it hears: each
// character's pattern, " " between characters, " / " for a word gap (a space or a CR); the
// gaps at the start and the end left out.
std::string PatternsOf(std::string_view text);

// The patterns heard in a WAV file keyed at n samples a unit, the gaps at either end left out.
std::string HeardPatterns(const std::string& wav, std::int64_t n);

}  // namespace tolvek::test
