// Parts that every player takes: an MP3 file without --rate is MPEG 2, while --rate still
// gives any MPEG rate and the other formats keep the window's; the playlist beside the parts
// lists them in order with their titles and lengths, and is refused where it has no parts to
// list or would replace an input.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

TEST(PlayablePartsTest, AnMp3WithoutRateIsMpeg2AndRateStillGivesAny) {
    struct Case {
        std::vector<std::string> options;
        std::string file;
        int heard;
    };
    const Case cases[] = {
        {{}, "a.mp3", 22050},
        {{"--rate", "8000"}, "b.mp3", 8000},
        {{"--rate", "11025"}, "c.mp3", 11025},
        {{"--rate", "44100"}, "d.mp3", 44100},
        {{}, "e.ogg", 8000},
        {{}, "f.wav", 8000},
        // A pitch that only the MP3 file's rate takes.
        {{"--pitch", "5000"}, "g.mp3", 22050},
    };
    const test::TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"string", "-o", dir.File(c.file)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("CQ DE TOLVEK");
        const test::ProcessResult result = test::RunCli(args);
        ASSERT_EQ(result.exit_code, 0) << c.file << ": " << result.err;
        EXPECT_EQ(test::ReadSoundFile(dir.File(c.file)).rate, c.heard) << c.file;
    }
}

TEST(PlayablePartsTest, ThePlaylistListsThePartsWithTheirTitlesAndLengths) {
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("buch.txt"),
                         "KAPITEL EINS\r\nVVV VVV\r\nKAPITEL ZWEI\r\nCQ CQ CQ DE DL1ABC\r\n");
    const test::ProcessResult result =
        test::RunCli({"text", "--chapter", "KAPITEL", "--playlist", dir.File("buch.txt")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::string expected = "#EXTM3U\n";
    int number = 1;
    for (const std::string title : {"KAPITEL EINS", "KAPITEL ZWEI"}) {
        const std::string part = "buch-0" + std::to_string(number++) + ".wav";
        const test::SoundFile sound = test::ReadSoundFile(dir.File(part));
        const long seconds = std::lround(static_cast<double>(sound.frames) / sound.rate);
        expected += "#EXTINF:" + std::to_string(seconds) + "," + title + "\n" + part + "\n";
    }
    EXPECT_EQ(test::ReadFileBytes(dir.File("buch.m3u")), expected);
    EXPECT_FALSE(std::filesystem::exists(dir.File("buch-03.wav")));
}

TEST(PlayablePartsTest, APlaylistWithoutPartsOrOverAnInputIsAUsageError) {
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("brief.txt"), "VVV\n");
    // A text named as the playlist of its own parts would be replaced by it.
    test::WriteFileBytes(dir.File("buch.m3u"), "KAPITEL 1\nVVV\n");
    const std::vector<std::vector<std::string>> refused = {
        {"text", "--playlist", dir.File("brief.txt")},
        {"text", "--chapter", "KAPITEL", "--playlist", "-o", dir.File("buch.wav"),
         dir.File("buch.m3u")},
    };
    for (const std::vector<std::string>& args : refused) {
        const test::ProcessResult result = test::RunCli(args, {.locale = test::kEnglishLocale});
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_NE(result.err.find("--playlist"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("brief.wav")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("buch-01.wav")));
    EXPECT_EQ(test::ReadFileBytes(dir.File("buch.m3u")), "KAPITEL 1\nVVV\n");
}

}  // namespace
}  // namespace tolvek
