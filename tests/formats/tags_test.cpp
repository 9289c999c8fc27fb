// Tags in every encoded format, read back by the formats' own tools, umlauts included; parts
// carry their number among all and a title of their own; a WAV file takes none, and a bit rate
// is checked against what the format can keep.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// The messages these tests read are the English ones.
test::ProcessResult Cli(std::vector<std::string> args) {
    return test::RunCli(std::move(args), {.locale = test::kEnglishLocale});
}

// A format, the reader that lists its tags, and how that reader writes each field.
struct TagReader {
    std::string extension;
    std::vector<std::string> list;  // the file's path is added at the end
    std::string title, artist, album, comment, year, track;
};

const std::vector<TagReader> kReaders = {
    {"mp3", {"mutagen-inspect"}, "TIT2=", "TPE1=", "TALB=", "COMM==eng=", "TDRC=", "TRCK="},
    {"flac",
     {"metaflac", "--list", "--block-type=VORBIS_COMMENT"},
     "title=",
     "artist=",
     "album=",
     "comment=",
     "date=",
     "tracknumber="},
    {"ogg",
     {"vorbiscomment", "-l"},
     "TITLE=",
     "ARTIST=",
     "ALBUM=",
     "COMMENT=",
     "DATE=",
     "Tracknumber="},
    {"opus", {"opusinfo"}, "TITLE=", "ARTIST=", "ALBUM=", "COMMENT=", "DATE=", "TRACKNUMBER="},
};

std::string TagsOf(const TagReader& reader, const std::string& path) {
    std::vector<std::string> args = reader.list;
    args.push_back(path);
    const test::ProcessResult result = test::RunProcess({.args = args});
    EXPECT_EQ(result.exit_code, 0) << args.front() << ": " << result.err;
    return result.out;
}

bool Holds(const std::string& listing, const std::string& line) {
    return listing.find(line) != std::string::npos;
}

TEST(Tags, EveryEncodedFormatCarriesTheTagsGivenUmlautsIncluded) {
    const test::TempDir dir;
    for (const TagReader& reader : kReaders) {
        const std::string path = dir.File("gruss." + reader.extension);
        const test::ProcessResult keyed =
            Cli({"string", "--title", "Grüße aus Köln", "--artist", "Jörg Müller", "--album",
                 "Übungen ÄÖÜß", "--comment", "für Anfänger", "--year", "2026", "-o", path,
                 "CQ DE DL1ABC"});
        ASSERT_EQ(keyed.exit_code, 0) << keyed.err;
        const std::string tags = TagsOf(reader, path);
        EXPECT_TRUE(Holds(tags, reader.title + "Grüße aus Köln")) << tags;
        EXPECT_TRUE(Holds(tags, reader.artist + "Jörg Müller")) << tags;
        EXPECT_TRUE(Holds(tags, reader.album + "Übungen ÄÖÜß")) << tags;
        EXPECT_TRUE(Holds(tags, reader.comment + "für Anfänger")) << tags;
        EXPECT_TRUE(Holds(tags, reader.year + "2026")) << tags;
        EXPECT_FALSE(Holds(tags, reader.track)) << tags;
    }
}

TEST(Tags, PartsAreNumberedAmongAllAndTitledByTheirChapterOrTheirNumber) {
    const test::TempDir dir;
    // The mark's line ends in a carriage return and holds a tab; neither reaches the title.
    test::WriteFileBytes(dir.File("buch.txt"),
                         "Vorwort E\nKAPITEL 1\tDer Bär\r\nT E\nKAPITEL 2 Öl\nE T\n");
    for (const TagReader& reader : kReaders) {
        const test::ProcessResult keyed = Cli({"text", "--chapter", "KAPITEL", "--title", "Buch",
                                               "--format", reader.extension, dir.File("buch.txt")});
        ASSERT_EQ(keyed.exit_code, 0) << keyed.err;
        const std::string titles[] = {"Buch 1/3", "KAPITEL 1Der Bär", "KAPITEL 2 Öl"};
        for (int n = 1; n <= 3; ++n) {
            const std::string tags =
                TagsOf(reader, dir.File("buch-0" + std::to_string(n) + "." + reader.extension));
            EXPECT_TRUE(Holds(tags, reader.track + std::to_string(n) + "/3")) << tags;
            EXPECT_TRUE(Holds(tags, reader.title + titles[n - 1] + "\n")) << tags;
        }
    }
    // Without a title given, a split part is named by its file.
    // 21 letters E at 10 letters a minute fill 63 seconds; the word gap after them splits.
    test::WriteFileBytes(dir.File("kurz.txt"), std::string(21, 'E') + " T");
    ASSERT_EQ(Cli({"text", "--split-minutes", "1", "--tempo", "10", "--format", "mp3",
                   dir.File("kurz.txt")})
                  .exit_code,
              0);
    const std::string first = TagsOf(kReaders[0], dir.File("kurz-01.mp3"));
    const std::string last = TagsOf(kReaders[0], dir.File("kurz-02.mp3"));
    EXPECT_TRUE(Holds(first, "TIT2=kurz 1/2\n")) << first;
    EXPECT_TRUE(Holds(last, "TRCK=2/2\n")) << last;
}

TEST(Tags, TagsOnAWaveAndBitRatesAFormatCannotKeepAreUsageErrors) {
    const test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string written;
        std::string said;
    };
    const Case cases[] = {
        {{"string", "--title", "T", "-o", dir.File("a.wav"), "E"},
         "a.wav",
         "a WAV file takes no tags"},
        {{"string", "--artist", "\xC3(", "-o", dir.File("a.mp3"), "E"}, "a.mp3", "not UTF-8"},
        {{"string", "--bitrate", "80", "--rate", "8000", "-o", dir.File("a.mp3"), "E"},
         "a.mp3",
         "mp3 at 8000 Hz takes only the bit rates 8, 16, 24, 32, 40, 48, 56, 64 kbit/s"},
        {{"string", "--bitrate", "16", "--rate", "44100", "-o", dir.File("a.mp3"), "E"},
         "a.mp3",
         "32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 kbit/s"},
        {{"string", "--bitrate", "300", "-o", dir.File("a.opus"), "E"},
         "a.opus",
         "opus takes bit rates from 6 to 256 kbit/s"},
        {{"string", "--bitrate", "64", "-o", dir.File("a.ogg"), "E"},
         "a.ogg",
         "ogg has no bit rate to set"},
        {{"string", "--bitrate", "64", "-o", dir.File("a.flac"), "E"},
         "a.flac",
         "flac has no bit rate to set"},
        {{"sine", "--bitrate", "64", "-o", dir.File("a.wav")}, "a.wav", "wav has no bit rate"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = Cli(c.args);
        EXPECT_EQ(result.exit_code, 2) << c.said;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File(c.written))) << c.said;
    }
}

// At 48000 Hz; libopus keeps to less than asked at the lowest sample rates.
TEST(Tags, AnOpusBitRateIsKept) {
    const test::TempDir dir;
    for (const int kbps : {16, 64}) {
        const std::string path = dir.File("r" + std::to_string(kbps) + ".opus");
        ASSERT_EQ(Cli({"sine", "--rate", "48000", "--seconds", "20", "--bitrate",
                       std::to_string(kbps), "-o", path})
                      .exit_code,
                  0);
        const double seconds = 20;
        const double measured =
            static_cast<double>(std::filesystem::file_size(path)) * 8 / seconds / 1000;
        EXPECT_NEAR(measured, kbps, 0.15 * kbps) << path;
    }
}

}  // namespace
}  // namespace tolvek
