#pragma once

#include <cstdint>
#include <string>

#include "wave/io_error.h"

namespace tolvek::cli {

// What makes a book unreadable, each told in its own words.
enum class BookProblem {
    kNotAnArchive,     // not a zip archive, or a damaged one
    kDamagedEntry,     // an entry that cannot be unpacked whole
    kEncrypted,        // content named in META-INF/encryption.xml: DRM, or a font obfuscated
    kNoContainer,      // no META-INF/container.xml, which names the package
    kNoPackage,        // a container.xml that names no package, or one that is not there
    kMalformedXml,     // a package, table of contents or document that is not XML
    kNoSpine,          // a package without a reading order
    kMissingDocument,  // a document of the reading order or of the contents that is not there
    kTooLarge,         // more unpacked than the limit: a zip bomb, or a book past its size
};

// A book that cannot be read: the problem, the book's path and the entry or detail it
// concerns. Its message names no book: the run names every book's failure by the book.
class BookError : public TolvekError {
public:
    BookError(BookProblem problem, const std::string& book, const std::string& detail);

    BookProblem problem() const noexcept { return problem_; }
    const std::string& book() const noexcept { return book_; }
    const std::string& detail() const noexcept { return detail_; }

private:
    BookProblem problem_;
    std::string book_;
    std::string detail_;
};

// The most bytes unpacked from one book, all its entries together: far beyond any book's text
// (a long novel's documents are a few MiB), far below what a zip bomb would unpack.
inline constexpr std::uint64_t kBookUnpackLimit = std::uint64_t{256} << 20;

}  // namespace tolvek::cli
