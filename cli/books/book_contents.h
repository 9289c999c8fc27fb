#pragma once

#include <string>
#include <vector>

#include "cli/books/book_package.h"

namespace tolvek::cli {

// An entry of a book's table of contents: its title, words joined by single spaces, and where
// it leads.
struct ContentsEntry {
    std::string title;
    BookLink link;
};

// The table of contents, every entry at any depth in the order it lists them: from EPUB 3's
// navigation document (its toc nav), else from EPUB 2's NCX, else none.
std::vector<ContentsEntry> ReadContents(BookArchive& archive, const BookPackage& package);

}  // namespace tolvek::cli
