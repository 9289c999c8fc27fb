// An EPUB 3 book made here, with a navigation document that nests its entries and leads into
// a document's middle: its parts follow the navigation, not the NCX it lacks, and its package's
// title and author tag the parts unless the command line tags them itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

struct BookFile {
    // Path inside the archive, with '/' between folders; MakeBook uses it as a path below its
    // staging folder too.
    std::string name;
    std::string content;
};

const std::vector<BookFile> kFiles = {
    {"mimetype", "application/epub+zip"},
    {"META-INF/container.xml",
     R"(<?xml version="1.0"?><container version="1.0" )"
     R"(xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>)"
     R"(<rootfile full-path="OEBPS/package.opf" media-type="application/oebps-package+xml"/>)"
     R"(</rootfiles></container>)"},
    {"OEBPS/package.opf",
     R"(<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" )"
     R"(unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">)"
     R"(<dc:identifier id="id">reise</dc:identifier><dc:title>Die Reise</dc:title>)"
     R"(<dc:creator>Anna Beispiel</dc:creator><dc:language>de</dc:language></metadata>)"
     R"(<manifest><item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" )"
     R"(properties="nav"/><item id="c1" href="text/eins.xhtml" )"
     R"(media-type="application/xhtml+xml"/><item id="c2" href="text/zwei%20b.xhtml" )"
     R"(media-type="application/xhtml+xml"/></manifest>)"
     R"(<spine><itemref idref="c1"/><itemref idref="c2"/></spine></package>)"},
    {"OEBPS/nav.xhtml",
     R"(<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml" )"
     R"(xmlns:epub="http://www.idpf.org/2007/ops"><body>)"
     R"(<nav epub:type="landmarks"><ol><li><a href="text/zwei%20b.xhtml">Ende</a></li></ol></nav>)"
     R"(<nav epub:type="toc"><ol><li><a href="text/eins.xhtml">Erstes Kapitel</a>)"
     R"(<ol><li><a href="text/eins.xhtml#mitte">Die   Mitte</a></li></ol></li>)"
     R"(<li><a href="text/zwei%20b.xhtml">Zweites Kapitel</a></li></ol></nav></body></html>)"},
    {"OEBPS/text/eins.xhtml",
     R"(<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><head>)"
     R"(<title>EINS</title></head><body><h1>KAPITEL EINS</h1><p>ERSTER TEIL</p>)"
     R"(<h2 id="mitte">MITTE</h2><p>ZWEITER TEIL</p></body></html>)"},
    {"OEBPS/text/zwei b.xhtml",
     R"(<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><body>)"
     R"(<h1>KAPITEL ZWEI</h1><script>alert(1)</script><p>A &amp; B</p></body></html>)"},
};

std::string MakeBook(const test::TempDir& dir) {
    const std::filesystem::path staging = dir.path() / "staging";
    for (const BookFile& file : kFiles) {
        // For "mimetype" the parent is the staging folder itself, so this also creates that folder
        // on the first round.
        std::filesystem::create_directories((staging / file.name).parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the zip command reads it.
        std::ofstream(staging / file.name, std::ios::binary) << file.content;
    }
    const std::string book = dir.File("reise.epub");
    // The three names are relative, so the command must run in the staging folder; python's
    // zipfile descends into the two folders itself. A new top-level entry in kFiles has to be
    // added here as well.
    const test::ProcessResult zipped = test::RunProcess(
        {.args = {"python3", "-m", "zipfile", "-c", book, "mimetype", "META-INF", "OEBPS"},
         .folder = staging.string()});
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value and so
    // need a void function.
    EXPECT_EQ(zipped.exit_code, 0) << zipped.err;
    return book;
}

// The listing has one frame a line as NAME=value. The tests search for the value together with its
// newline, so that a longer value doesn't pass: "TRCK=1/3\n" isn't found in "TRCK=1/30\n".
std::string TagsOf(const std::string& path) {
    const test::ProcessResult tags = test::RunProcess({.args = {"mutagen-inspect", path}});
    EXPECT_EQ(tags.exit_code, 0) << tags.err;
    return tags.out;
}

TEST(Epub3BookTest, PartsFollowTheNavigationAndTheBookTagsThem) {
    test::TempDir dir;
    const std::string book = MakeBook(dir);
    // No output folder is given; the parts and the playlist are expected beside the book, named
    // after its file.
    const test::ProcessResult result =
        test::RunCli({"text", "--format", "mp3", "--playlist", book});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string titles[] = {"Erstes Kapitel", "Die Mitte", "Zweites Kapitel"};
    for (int k = 0; k < 3; ++k) {
        const std::string tags = TagsOf(dir.File("reise-0" + std::to_string(k + 1) + ".mp3"));
        EXPECT_NE(tags.find("TIT2=" + titles[k] + "\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("TPE1=Anna Beispiel\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("TALB=Die Reise\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("TRCK=" + std::to_string(k + 1) + "/3\n"), std::string::npos) << tags;
    }
    // A fourth part would mean that something besides the three toc entries, such as the landmarks
    // link, had been cut into a part.
    EXPECT_FALSE(std::filesystem::exists(dir.File("reise-04.mp3")));
    std::ifstream playlist(dir.File("reise.m3u"));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(playlist, line)) {
        // Drops the duration but keeps the comma, so "#EXTINF:12,Die Mitte" is compared as ",Die
        // Mitte" and the test doesn't depend on how long the parts play.
        lines.push_back(line.starts_with("#EXTINF:") ? line.substr(line.find(',')) : line);
    }
    const std::vector<std::string> expected = {"#EXTM3U",     ",Erstes Kapitel", "reise-01.mp3",
                                               ",Die Mitte",  "reise-02.mp3",    ",Zweites Kapitel",
                                               "reise-03.mp3"};
    EXPECT_EQ(lines, expected);
}

// The artist given on the command line replaces the book's creator, while the album, which isn't
// given, still comes from the package's title.
TEST(Epub3BookTest, TheCommandLinesTagsAndChaptersStillApply) {
    test::TempDir dir;
    const std::string book = MakeBook(dir);
    const test::ProcessResult result = test::RunCli(
        {"text", "--format", "mp3", "--artist", "DL1ABC", "--chapter", "ZWEITER", book});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The chapter mark cuts the part of the entry it stands in once more.
    const std::string titles[] = {"Erstes Kapitel", "Die Mitte", "ZWEITER TEIL", "Zweites Kapitel"};
    for (int k = 0; k < 4; ++k) {
        const std::string tags = TagsOf(dir.File("reise-0" + std::to_string(k + 1) + ".mp3"));
        EXPECT_NE(tags.find("TIT2=" + titles[k] + "\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("TPE1=DL1ABC\n"), std::string::npos) << tags;
        EXPECT_NE(tags.find("TALB=Die Reise\n"), std::string::npos) << tags;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("reise-05.mp3")));
}

}  // namespace
}  // namespace tolvek
