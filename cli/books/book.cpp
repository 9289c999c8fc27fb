/*
 * Turns an EPUB file into one continuous text with the offsets at which its chapters begin.
 * ReadBook appends the spine's documents in order to one XhtmlText, and ChaptersOf then looks up
 * the contents' links in it, so every document must be appended first. All reading goes through a
 * single BookArchive, so the whole book shares one unpacking limit.
 */
#include "cli/books/book.h"

#include <algorithm>
#include <cctype>

#include "cli/books/book_archive.h"
#include "cli/books/book_contents.h"
#include "cli/books/book_error.h"
#include "cli/books/book_package.h"
#include "cli/books/book_xml.h"
#include "cli/books/xhtml_text.h"

namespace tolvek::cli {

namespace {

// Keeps the starts strictly rising from 0. Entries found at 120, 900, 900, 400 and 1500 give
// chapters at 0, 900 and 1500. Without a usable entry the list stays empty.
std::vector<BookChapter> ChaptersOf(const std::vector<ContentsEntry>& contents,
                                    const XhtmlText& text) {
    std::vector<BookChapter> chapters;
    for (const ContentsEntry& entry : contents) {
        std::size_t start = text.Start(entry.link.entry, entry.link.fragment);
        if (start == std::string::npos) {
            // A fragment the document lacks leads to the document itself.
            start = text.Start(entry.link.entry);
        }
        // A start at the very end of the text is skipped as well, since no text would follow it.
        if (start == std::string::npos || start >= text.text().size()) {
            continue;
        }
        if (chapters.empty()) {
            // What comes before the first entry (a cover, a printed contents) opens its part.
            chapters.push_back({0, entry.title});
        } else if (start > chapters.back().start) {
            chapters.push_back({start, entry.title});
        }
    }
    return chapters;
}

}  // namespace

bool IsBookPath(const std::string& path) {
    constexpr std::string_view kExtension = ".epub";
    // A name that is nothing but the extension is no book, and the length test also keeps the
    // iterator arithmetic below within the string.
    if (path.size() <= kExtension.size()) {
        return false;
    }
    return std::equal(
        kExtension.begin(), kExtension.end(), path.end() - kExtension.size(),
        [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
}

Book ReadBook(const std::string& path) {
    BookArchive archive(path, kBookUnpackLimit);
    const BookPackage package = ReadPackage(archive);
    XhtmlText text;
    for (const std::string& entry : package.spine) {
        // Tested before anything is unpacked, so an encrypted document is reported as such and not
        // as malformed XHTML.
        if (package.encrypted.count(entry) != 0) {
            throw BookError(BookProblem::kEncrypted, path, entry);
        }
        if (!archive.Has(entry)) {
            throw BookError(BookProblem::kMissingDocument, path, entry);
        }
        const XmlDocument document = ParseBookXhtml(archive.Read(entry), path, entry);
        text.Append(entry, document.get());
    }
    Book book;
    book.chapters = ChaptersOf(ReadContents(archive, package), text);
    book.text = text.text();
    // The closing line break comes after the chapters are cut, so it never counts as text a
    // chapter could start at. A book without text stays empty.
    if (!book.text.empty()) {
        book.text.append("\r\n");
    }
    book.title = package.title;
    book.author = package.author;
    book.language = package.language;
    return book;
}

}  // namespace tolvek::cli
