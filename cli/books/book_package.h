#pragma once

#include <set>
#include <string>
#include <vector>

#include "cli/books/book_archive.h"

namespace tolvek::cli {

// A link inside the book: the entry it names, as the archive names it, and its fragment.
struct BookLink {
    std::string entry;
    std::string fragment;
};

// The entry named by href, written in a document at entry from: relative to its folder,
// percent-escapes decoded, "." and ".." resolved.
BookLink ResolveLink(const std::string& from, const std::string& href);

// What a book's package (its OPF file) says: the metadata, the reading order and where the
// table of contents is.
struct BookPackage {
    std::string title;
    std::string author;
    std::string language;
    std::vector<std::string> spine;   // the content documents in reading order
    std::string navigation;           // EPUB 3's navigation document, else empty
    std::string ncx;                  // EPUB 2's NCX, else empty
    std::set<std::string> encrypted;  // entries that META-INF/encryption.xml names
};

// Reads META-INF/container.xml, the package it names and META-INF/encryption.xml; raises
// BookError where any is missing or malformed, and where the package has no spine.
BookPackage ReadPackage(BookArchive& archive);

}  // namespace tolvek::cli
