#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvek::cli {

// Where a chapter of a book begins in its text, and its title from the table of contents.
struct BookChapter {
    std::size_t start = 0;
    std::string title;
};

// A book as tolvek-cli keys it: its text in UTF-8, its chapters in order (the first one at 0,
// each later one further on) and what its package says of it.
struct Book {
    std::string text;
    std::vector<BookChapter> chapters;
    std::string title;
    std::string author;
    std::string language;
};

// Whether the input at path is read as an EPUB book: by its name's extension, .epub.
bool IsBookPath(const std::string& path);

// Reads the EPUB book at path: its documents in the spine's order, cut into the entries of its
// table of contents. An entry that leads outside the reading order, or to where an entry
// before it leads or before, begins no chapter of its own. Raises BookError.
Book ReadBook(const std::string& path);

}  // namespace tolvek::cli
