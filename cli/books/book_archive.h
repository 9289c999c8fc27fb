#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <zip.h>

namespace tolvek::cli {

// A book's zip archive, open for reading its entries by name. Everything unpacked from it
// counts against one budget, checked while each entry is unpacked, not from what its header
// claims; past it BookError kTooLarge. A damaged archive or entry raises BookError.
class BookArchive {
public:
    BookArchive(const std::string& book, std::uint64_t unpack_limit);

    bool Has(const std::string& name) const;

    // The whole entry name; BookError kMissingDocument where there is none.
    std::string Read(const std::string& name);

    const std::string& book() const noexcept { return book_; }

private:
    struct Closer {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };

    std::string book_;
    std::unique_ptr<zip_t, Closer> archive_;
    std::uint64_t left_;
};

}  // namespace tolvek::cli
