/*
 * Checks how entries are read from EPUB files that libzip writes on the spot, under a limit on the
 * bytes unpacked. MakeArchive fills entries with spaces, LieAboutTheSize then patches the headers
 * of a one-entry archive, and ProblemReading turns the BookError of a failed open or read into a
 * value to compare.
 */
#include "cli/books/book_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/books/book_error.h"
#include "temp_dir.h"

namespace tolvek::cli {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// An archive of entries of size bytes each, deflated, made by libzip.
void MakeArchive(const std::string& path, const std::vector<std::string>& names, std::size_t size) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    const std::string content(size, ' ');
    for (const std::string& name : names) {
        // The source borrows content without copying it, and libzip reads it in zip_close, so
        // content must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Makes the archive's one entry claim 1000 bytes unpacked, in its local and central headers,
// as a zip bomb's headers lie.
void LieAboutTheSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::uint32_t claimed = 1000;
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    // The unpacked size lies 22 bytes into the local header and 24 into the central one. The
    // packed size stays true, so the data still unpacks to its real length.
    std::memcpy(bytes.data() + 22, &claimed, sizeof claimed);
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    std::memcpy(bytes.data() + central + 24, &claimed, sizeof claimed);
    std::ofstream(path, std::ios::binary) << bytes;
}

BookProblem ProblemReading(const std::string& path, std::uint64_t limit,
                           const std::vector<std::string>& names) {
    try {
        // The constructor stands inside the try as well, so an empty names list tests opening
        // alone. One archive serves all names, so what they unpack adds up.
        BookArchive archive(path, limit);
        for (const std::string& name : names) {
            archive.Read(name);
        }
    } catch (const BookError& error) {
        return error.problem();
    }
    ADD_FAILURE() << "read " << path << " whole";
    return BookProblem::kDamagedEntry;
}

TEST(BookArchiveTest, WhatIsUnpackedIsCountedAsItComesAgainstOneLimit) {
    const test::TempDir dir;
    const std::string path = dir.File("book.epub");
    MakeArchive(path, {"a.xhtml", "b.xhtml"}, 5 * kMiB);
    EXPECT_EQ(BookArchive(path, 8 * kMiB).Read("a.xhtml").size(), 5 * kMiB);
    // Each entry fits, both together do not.
    EXPECT_EQ(ProblemReading(path, 8 * kMiB, {"a.xhtml", "b.xhtml"}), BookProblem::kTooLarge);
    EXPECT_EQ(ProblemReading(path, 8 * kMiB, {"c.xhtml"}), BookProblem::kMissingDocument);
}

TEST(BookArchiveTest, AnEntryWhoseHeaderLiesIsStoppedWhileItIsUnpacked) {
    const test::TempDir dir;
    const std::string path = dir.File("bomb.epub");
    MakeArchive(path, {"a.xhtml"}, 5 * kMiB);
    LieAboutTheSize(path);
    // The claimed 1000 bytes would pass a limit of 1 MiB; the 5 MiB that really come do not.
    EXPECT_EQ(ProblemReading(path, kMiB, {"a.xhtml"}), BookProblem::kTooLarge);
}

TEST(BookArchiveTest, WhatIsNoArchiveIsToldSo) {
    const test::TempDir dir;
    const std::string path = dir.File("text.epub");
    std::ofstream(path) << "not a zip archive";
    EXPECT_EQ(ProblemReading(path, kMiB, {}), BookProblem::kNotAnArchive);
}

}  // namespace
}  // namespace tolvek::cli
