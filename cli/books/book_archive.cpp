/*
 * Opens a zip archive with libzip and unpacks entries by name into strings, turning failures into
 * BookError. Read finds the entry, compares its stated size with the budget and then unpacks it in
 * chunks. The budget left_ is set once by the constructor and only shrinks, so it spans all calls,
 * and reading an entry twice is charged twice.
 */
#include "cli/books/book_archive.h"

#include <array>

#include "cli/books/book_error.h"
#include "cli/messages/i18n.h"

namespace tolvek::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Lets a unique_ptr close the entry on every way out of Read, the throws included.
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// What libzip found, in the run's language (libzip's own texts are English alone).
std::string ArchiveProblem(int code) {
    switch (code) {
        case ZIP_ER_NOZIP:
            return Tr("no zip archive");
        case ZIP_ER_INCONS:
            return Tr("its directory does not match its entries");
        case ZIP_ER_CRC:
            return Tr("a checksum does not match");
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_EOF:
            return Tr("it cannot be read to its end");
        case ZIP_ER_MEMORY:
            return Tr("not enough memory");
        default:
            return Format(Tr("zip error %d"), code);
    }
}

}  // namespace

BookArchive::BookArchive(const std::string& book, std::uint64_t unpack_limit)
    : book_(book), left_(unpack_limit) {
    int code = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks to the opening, so a contradictory
    // archive fails here and not at a later entry.
    archive_.reset(zip_open(book.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive_) {
        throw BookError(BookProblem::kNotAnArchive, book_, ArchiveProblem(code));
    }
}

bool BookArchive::Has(const std::string& name) const {
    return zip_name_locate(archive_.get(), name.c_str(), 0) >= 0;
}

std::string BookArchive::Read(const std::string& name) {
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    if (index < 0) {
        throw BookError(BookProblem::kMissingDocument, book_, name);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An early refusal that spares the unpacking: with 1000 bytes left, a stated size of 1200
    // throws at once. If the size is unknown, the loop below decides alone.
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > left_) {
        throw BookError(BookProblem::kTooLarge, book_, name);
    }
    const std::unique_ptr<zip_file_t, EntryCloser> entry(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        throw BookError(BookProblem::kDamagedEntry, book_, name);
    }
    std::string content;
    std::array<char, kChunk> chunk;
    // Reading goes on until zip_fread returns 0, because libzip compares the checksum when it
    // reaches the entry's end; a mismatch arrives as a negative count.
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), chunk.data(), chunk.size());
        if (got < 0) {
            throw BookError(BookProblem::kDamagedEntry, book_, name);
        }
        if (got == 0) {
            break;
        }
        // The header's size may lie: what is unpacked is counted as it comes.
        if (static_cast<std::uint64_t>(got) > left_) {
            throw BookError(BookProblem::kTooLarge, book_, name);
        }
        // left_ is unsigned and would wrap below 0, so the check has to precede the subtraction.
        // With 100,000 bytes left, one full chunk of 65,536 leaves 34,464 and a second one throws;
        // using up the budget exactly is allowed.
        left_ -= static_cast<std::uint64_t>(got);
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return content;
}

}  // namespace tolvek::cli
