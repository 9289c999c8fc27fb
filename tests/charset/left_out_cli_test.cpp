/*
 * Runs the command line program on small texts, word lists and map files, and checks its exit
 * status, its messages and which files it leaves behind. Each test writes its inputs into a
 * temporary folder of its own, runs the program one or more times and then looks for the outputs
 * there. Status 0 goes with characters that are merely reported, 1 with a refusal under --strict
 * and 2 with an unusable map. Messages are compared word for word only where the run is given a
 * locale. Where the sound matters, it is compared with that of a second text that should key the
 * same.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

class LeftOutCliTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialized in the order of their declaration, and
    // the paths below are built from this folder. They are only names until a test or the program
    // writes them.
    test::TempDir dir_;
    const std::string text_ = dir_.File("buch.txt");
    const std::string map_ = dir_.File("zeichen.map");
    const std::string wav_ = dir_.File("buch.wav");
};

// Told in the run's language, once per character, after each input; the exit status stays 0.
TEST_F(LeftOutCliTest, EachInputTellsWhatItLeftOutInTheRunsLanguage) {
    // Columns count characters, not bytes: on the second line ☺ is the eighth character but starts
    // at the ninth byte, because ¶ takes two.
    test::WriteFileBytes(text_, "Absatz ¶ eins\n¶ zwei ☺\n");
    const std::string other = dir_.File("latin.txt");
    // The bytes F6 and FC never occur in UTF-8, so this text has two invalid places, the first at
    // column 2. Read as Latin-1 they are ö and ü, which is why the run with that encoding expects
    // no message.
    test::WriteFileBytes(other, "K\xF6ln \xFC");
    struct Case {
        std::vector<std::string> args;
        std::string locale;
        std::string err;
    };
    const Case cases[] = {
        {{"text", "--charset", "extended", text_, other},
         test::kGermanLocale,
         text_ +
             ": 3 Zeichen haben kein Morsezeichen und wurden weggelassen: ¶ (2×, zuerst in "
             "Zeile 1, Spalte 8), ☺ (1×, Zeile 2, Spalte 8)\n" +
             other +
             ": Bytes, die kein UTF-8 sind, wurden an 2 Stellen weggelassen, zuerst in "
             "Zeile 1, Spalte 2; ist der Text Latin-1, --encoding latin-1 angeben\n"},
        {{"text", other},
         test::kEnglishLocale,
         other + ": bytes that are not UTF-8 were left out at 2 places, the first at line 1, "
                 "column 2; if the text is Latin-1, give --charset extended --encoding latin-1\n"},
        {{"text", "--charset", "extended", "--encoding", "latin-1", other},
         test::kEnglishLocale,
         ""},
        {{"string", "-o", wav_, "CQ", "<none>", "73"},
         test::kEnglishLocale,
         "TEXT: 2 characters have no Morse code and were left out: < (1×, line 1, column 4), > "
         "(1×, line 1, column 9)\n"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = test::RunCli(c.args, {.locale = c.locale});
        EXPECT_EQ(result.exit_code, 0) << c.args.back();
        EXPECT_EQ(result.err, c.err) << c.args.back();
    }
    EXPECT_TRUE(fs::exists(dir_.File("buch.wav")));
}

// --strict refuses the text before its file, with the same report; the other inputs go on.
TEST_F(LeftOutCliTest, StrictRefusesATextThatLeavesSomethingOutBeforeAnyFile) {
    test::WriteFileBytes(text_, "CQ ¶\n");
    const std::string clean = dir_.File("sauber.txt");
    // The curly quotes have no code of their own, but the extended charset maps them to ones that
    // have, so --strict accepts this text.
    test::WriteFileBytes(clean, "CQ “DE” DL1ABC\n");
    const test::ProcessResult result =
        test::RunCli({"text", "--strict", "--charset", "extended", "--format", "mp3", "--chapter",
                      "K", text_, clean},
                     {.locale = test::kEnglishLocale});
    // One refused input sets the status of the whole run, although the second text was keyed.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              text_ +
                  ": 1 character has no Morse code and was left out: ¶ (1×, line 1, column 4)\n" +
                  text_ +
                  ": Refused with --strict: the text has characters that would be left "
                  "out; nothing was written for it.\n");
    // With --chapter the outputs are numbered even when there is a single part, so the names to
    // look for end in -01.
    EXPECT_FALSE(fs::exists(dir_.File("buch-01.mp3")));
    EXPECT_TRUE(fs::exists(dir_.File("sauber-01.mp3")));
    // Without the extended charset ü and ß have no code, so this ordinary word is refused. No
    // earlier run in this test wrote to the path, so its absence below is down to the refusal.
    const test::ProcessResult string =
        test::RunCli({"string", "--strict", "-o", wav_, "Grüße"}, {.locale = test::kEnglishLocale});
    EXPECT_EQ(string.exit_code, 1);
    EXPECT_FALSE(fs::exists(wav_));
    // A lesson's word list is refused for its own characters: neither the sound nor its key
    // is written.
    const std::string words = dir_.File("woerter.txt");
    test::WriteFileBytes(words, "CQ ¶\n");
    const std::string lesson_wav = dir_.File("lektion.wav");
    const test::ProcessResult lesson = test::RunCli(
        {"practice", "--strict", "--words", words, "--minutes", "1", "-o", lesson_wav});
    EXPECT_EQ(lesson.exit_code, 1);
    // No locale is set for this run, so only the start of the message, the path of the word list,
    // is checked.
    EXPECT_EQ(lesson.err.rfind(words + ": ", 0), 0U) << lesson.err;
    EXPECT_FALSE(fs::exists(lesson_wav));
    EXPECT_FALSE(fs::exists(dir_.File("lektion.txt")));
}

// A map's rows key before the table; a malformed row is named by file and line, and no file
// is made.
TEST_F(LeftOutCliTest, MapRowsAreKeyedAndAMalformedRowIsNamedByItsLine) {
    test::WriteFileBytes(text_, "Søren ¶ #1\n");
    // Saved with a byte order mark, as some editors save UTF-8.
    test::WriteFileBytes(map_, "\xEF\xBB\xBF# Dänisch\n\n  ø   OE\nU+00B6 P A R A\nU+0023 NR\n");
    ASSERT_EQ(test::RunCli(
                  {"text", "--strict", "--charset", "extended", "--map", map_, "-o", wav_, text_})
                  .exit_code,
              0);
    const std::string plain = dir_.File("plain.txt");
    test::WriteFileBytes(plain, "SOEREN P A R A NR1\n");
    const std::string plain_wav = dir_.File("plain.wav");
    ASSERT_EQ(test::RunCli({"text", "--charset", "extended", "-o", plain_wav, plain}).exit_code, 0);
    EXPECT_EQ(test::ReadFileBytes(wav_), test::ReadFileBytes(plain_wav));
    // The good run's sound has to go, or the checks below that a bad map makes no file would find
    // it.
    fs::remove(wav_);
    struct Case {
        std::string map;
        std::string err;
    };
    const Case cases[] = {
        {"ø OE\nxy OE\n", map_ + ", line 2: a row begins with one character, or its number such as "
                                 "U+20AC, and white space"},
        {"\n\nø ☺\n", map_ + ", line 3: \"☺\" has no Morse code; a row keys characters that "
                             "have one"},
        {"U+D800 X\n", map_ + ", line 1: a row begins with one character, or its number such as "
                              "U+20AC, and white space"},
        {"< X\n", map_ + ", line 1: spaces, line ends and the angle brackets of prosigns cannot "
                         "be mapped"},
        {"\xF8 OE\n", map_ + ", line 1: the row is not UTF-8"},
    };
    for (const Case& c : cases) {
        test::WriteFileBytes(map_, c.map);
        const test::ProcessResult result =
            test::RunCli({"text", "--charset", "extended", "--map", map_, "-o", wav_, text_},
                         {.locale = test::kEnglishLocale});
        EXPECT_EQ(result.exit_code, 2) << c.map;
        EXPECT_NE(result.err.find("--map: " + c.err), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(wav_));
    }
    const test::ProcessResult missing = test::RunCli(
        {"text", "--charset", "extended", "--map", dir_.File("fehlt.map"), "-o", wav_, text_});
    EXPECT_EQ(missing.exit_code, 2);
    // Without a set locale only the path is looked for, wherever the message places it.
    EXPECT_NE(missing.err.find(dir_.File("fehlt.map")), std::string::npos) << missing.err;
    EXPECT_EQ(test::RunCli({"text", "--map", map_, "-o", wav_, text_}).exit_code, 2);
    EXPECT_FALSE(fs::exists(wav_));
}

// The prose of a handbook that begins with the mark's word stays in its chapter.
TEST_F(LeftOutCliTest, AChapterMarkCutsOnlyAtAHeading) {
    // "Chapters 2" only shares its first letters with the mark, and "Chapter 7, Solving, too."
    // begins with it but runs on as prose. Neither may cut, so two parts are expected.
    test::WriteFileBytes(text_,
                         "Chapter 1\n\nChapters 2 and 3 provide more.\nChapter 7, Solving, too.\n\n"
                         "Chapter 2\nE\n");
    ASSERT_EQ(test::RunCli({"text", "--chapter", "Chapter", "-o", wav_, text_}).exit_code, 0);
    EXPECT_TRUE(fs::exists(dir_.File("buch-02.wav")));
    EXPECT_FALSE(fs::exists(dir_.File("buch-03.wav")));
    // Holds just what the second part should contain. Equal samples show that the cut falls
    // exactly before the heading, with nothing of the first chapter carried over.
    const std::string second = dir_.File("zwei.txt");
    test::WriteFileBytes(second, "Chapter 2\nE\n");
    ASSERT_EQ(test::RunCli({"text", "-o", dir_.File("zwei.wav"), second}).exit_code, 0);
    EXPECT_TRUE(test::ReadSoundFile(dir_.File("buch-02.wav")).samples ==
                test::ReadSoundFile(dir_.File("zwei.wav")).samples);
}

}  // namespace
}  // namespace tolvek
