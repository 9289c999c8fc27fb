// Books that Debian ships, in English and German, keyed whole by the real tolvek-cli: one
// part per entry of the table of contents, titled by it in the playlist and the MP3 tags, and
// each part's sound heard, independently, as exactly the text the program took for it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "book_sound.h"
#include "child_process.h"
#include "cli/books/book.h"
#include "cli/files/part_names.h"
#include "cli_runner.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// Each entry picks the installed book, completes the output name such as project-history.en.mp3,
// must equal the language ReadBook reports, and becomes the test's name suffix, where GoogleTest
// accepts only letters, digits and underscores.
constexpr const char* kLanguages[] = {"en", "de"};

// A missing book is recorded as a failure but the path is still returned, because the ASSERT
// macros cannot be used in a function that returns a value.
std::string Installed(const std::string& book) {
    EXPECT_TRUE(std::filesystem::exists(book))
        << book << " is not installed: scripts/install-deps test brings debian-history";
    return book;
}

// The titles and file names of a playlist, in its order.
struct Listed {
    std::vector<std::string> titles;
    std::vector<std::string> files;
};

// After the header, a line that is neither blank nor an #EXTINF entry counts as a file, so an
// additional directive would make the list of files too long and fail the caller's size check.
Listed ReadPlaylist(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    Listed listed;
    EXPECT_TRUE(std::getline(in, line) && line == "#EXTM3U") << path;
    while (std::getline(in, line)) {
        if (line.starts_with("#EXTINF:")) {
            // Only the first comma separates the length from the title, so "#EXTINF:12,A, B" gives
            // "A, B".
            listed.titles.push_back(line.substr(line.find(',') + 1));
        } else if (!line.empty()) {
            listed.files.push_back(line);
        }
    }
    return listed;
}

class RealBookTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RealBookTest, PartsFollowTheContentsWithTheirTitles) {
    const std::string book = Installed(test::HistoryBook(GetParam()));
    const std::vector<std::string> titles = test::ContentsTitles(book);
    ASSERT_GT(titles.size(), 1u);
    test::TempDir dir;
    const test::ProcessResult result =
        test::RunCli({"text", "--format", "mp3", "--tempo", "500", "--playlist", "--output-dir",
                      dir.path().string(), book});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string output = dir.File("project-history." + std::string(GetParam()) + ".mp3");
    const Listed listed = ReadPlaylist(cli::PlaylistPath(output));
    EXPECT_EQ(listed.titles, titles);
    // This has to stop the test on a mismatch, since the loop below indexes files by the position
    // of the title.
    ASSERT_EQ(listed.files.size(), titles.size());
    for (std::size_t k = 0; k < titles.size(); ++k) {
        // Parts are numbered from one, so titles[0] belongs to part 1. The playlist names files
        // without their folder, hence the comparison with the bare file name.
        const std::string part = cli::PartPath(output, static_cast<int>(k + 1), 2);
        EXPECT_EQ(listed.files[k], std::filesystem::path(part).filename().string());
        const test::ProcessResult tags = test::RunProcess({.args = {"mutagen-inspect", part}});
        ASSERT_EQ(tags.exit_code, 0) << tags.err;
        // The newline closes the match, so a tag that merely begins with the expected title does
        // not pass.
        EXPECT_NE(tags.out.find("TIT2=" + titles[k] + "\n"), std::string::npos) << tags.out;
        // Without --rate, a rate every player takes: MPEG 2, not 2.5.
        EXPECT_NE(tags.out.find("MPEG 2 layer 3"), std::string::npos) << tags.out;
        EXPECT_NE(tags.out.find("22050 Hz"), std::string::npos) << tags.out;
    }
    // The loop has read every part up to the last title; the absence of the next number shows that
    // no further part follows.
    EXPECT_FALSE(
        std::filesystem::exists(cli::PartPath(output, static_cast<int>(titles.size() + 1), 2)));
}

TEST_P(RealBookTest, EveryPartKeysItsChapterAsTheSoundIsHeard) {
    const std::string book = Installed(test::HistoryBook(GetParam()));
    const cli::Book read = cli::ReadBook(book);
    ASSERT_EQ(read.chapters.size(), test::ContentsTitles(book).size());
    test::TempDir dir;
    // These must repeat the --tempo and --rate given to the program below: UnitLength derives from
    // them the unit by which the sound is read back, and a different value would misread the
    // signs.
    GeneratorSettings settings;
    settings.Tempo = 500;
    settings.SampleRate = 8000;
    const test::ProcessResult result = test::RunCli(
        {"text", "--tempo", "500", "--rate", "8000", "--output-dir", dir.path().string(), book});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string output = dir.File("project-history." + std::string(GetParam()) + ".wav");
    std::size_t differing = 0;
    for (std::size_t k = 0; k < read.chapters.size(); ++k) {
        // A chapter runs up to the start of the next, and the last one to the end of the text:
        // starts 0 and 40 in a text of 100 give the ranges 0 to 40 and 40 to 100.
        const std::size_t begin = read.chapters[k].start;
        const std::size_t end =
            k + 1 < read.chapters.size() ? read.chapters[k + 1].start : read.text.size();
        const std::string expected =
            test::PatternsOf(std::string_view(read.text).substr(begin, end - begin));
        const std::string heard = test::HeardPatterns(
            cli::PartPath(output, static_cast<int>(k + 1), 2), UnitLength(settings));
        EXPECT_EQ(heard, expected) << "part " << k + 1 << ", " << read.chapters[k].title;
        // A mismatch does not end the loop, so the total tells whether one part or the whole book
        // went wrong.
        differing += heard == expected ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_FALSE(std::filesystem::exists(
        cli::PartPath(output, static_cast<int>(read.chapters.size() + 1), 2)));
}

TEST_P(RealBookTest, TheBooksTextReadsAsTheBookShowsIt) {
    const cli::Book read = cli::ReadBook(Installed(test::HistoryBook(GetParam())));
    EXPECT_EQ(read.title.empty(), false);
    EXPECT_EQ(read.language, GetParam());
    // Openings of tags rather than whole ones, so "<p" also finds "<pre" or a paragraph with
    // attributes.
    for (const std::string markup : {"<p", "</", "&amp;", "&lt;", "&#"}) {
        EXPECT_EQ(read.text.find(markup), std::string::npos) << markup;
    }
    // The text's first part opens with the book's first words; every chapter begins on a
    // line of its own.
    for (std::size_t k = 1; k < read.chapters.size(); ++k) {
        // The loop starts at the second chapter because two characters must precede the start; at
        // a start of 0 the subtraction would leave the text.
        EXPECT_EQ(read.text.substr(read.chapters[k].start - 2, 2), "\r\n") << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RealBookTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& param_info) { return std::string(param_info.param); });

}  // namespace
}  // namespace tolvek
