#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// Words that only one of the two languages uses, to find a message of the other in a run.
const std::set<std::string> kGermanWords = {
    "der",   "die",   "das",    "ist",    "nicht", "mit",  "gibt", "es",
    "mehr",  "fehlt", "kein",   "keine",  "ein",   "eine", "und",  "zwischen",
    "liegt", "datei", "ordner", "werden", "noch",  "zeigt"};
const std::set<std::string> kEnglishWords = {
    "the",         "is",    "not",   "with",     "run",      "for",     "more",
    "information", "value", "range", "required", "expected", "missing", "must",
    "found",       "of",    "and",   "file",     "left",     "usage"};

// A text without what the run was given (paths, option values), which is in no language.
std::string Without(std::string text, std::vector<std::string> given) {
    // The longest first: a short argument such as -o may stand inside a longer one's path
    // (/tmp/tolvek-test-oMP5Da), which would then no longer be found whole.
    std::sort(given.begin(), given.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& item : given) {
        for (std::size_t at; !item.empty() && (at = text.find(item)) != std::string::npos;) {
            text.erase(at, item.size());
        }
    }
    return text;
}

// The words of a text, lower case.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    const std::regex word("[A-Za-z]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        std::string lowered = it->str();
        for (char& c : lowered) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        words.push_back(lowered);
    }
    return words;
}

// What of the other language a run's text holds; empty when it is wholly in its own.
std::string ForeignWords(const std::string& output, bool german,
                         const std::vector<std::string>& given) {
    const std::string text = Without(output, given);
    std::string foreign;
    for (const std::string& word : WordsOf(text)) {
        if ((german ? kEnglishWords : kGermanWords).count(word) != 0) {
            foreign += word + " ";
        }
    }
    if (!german) {
        for (const char* letter : {"ä", "ö", "ü", "ß", "„"}) {
            if (text.find(letter) != std::string::npos) {
                foreign += std::string(letter) + " ";
            }
        }
    }
    return foreign;
}

class OneLanguageTest : public ::testing::Test {
protected:
    test::TempDir dir_;
};

// Each failure under both locales: wholly German or wholly English, never both.
TEST_F(OneLanguageTest, EveryFailureSpeaksTheLocalesLanguageAlone) {
    const std::string text = dir_.File("brief.txt");
    test::WriteFileBytes(text, "E");
    std::filesystem::create_directory(dir_.File("ordner"));
    test::WriteFileBytes(dir_.File("kaputt.epub"), "no zip archive at all");
    const std::string wav = dir_.File("aus.wav");
    const std::vector<std::vector<std::string>> failures = {
        {},
        {"string", "E"},
        {"string", "--rate", "abc", "-o", wav, "E"},
        {"string", "--tempo", "5", "-o", wav, "E"},
        {"string", "--tempo", "abc", "-o", wav, "E"},
        {"string", "--tempo"},
        {"string", "--bogus", "-o", wav, "E"},
        {"string", "--wpm", "20", "--tempo", "30", "-o", wav, "E"},
        {"string", "--spacing", "wide", "-o", wav, "E"},
        {"string", "--rate", "44000", "-o", dir_.File("aus.mp3"), "E"},
        {"string", "--rate", "-5", "-o", wav, "E"},
        {"sine", "--seconds", "100", "--rate", "48000000", "-o", wav},
        {"text", "--progress", "--no-progress=x", text},
        {"text", "-o", wav, "-o", wav, text},
        {"text", dir_.File("fehlt.txt")},
        {"text", dir_.File("ordner")},
        {"text", dir_.File("kaputt.epub")},
        {"string", "-o", dir_.File("nirgends/aus.wav"), "E"},
        {"string", "-o", dir_.File("ordner"), "E"},
        {"string", "--format", "wav", "-o", "/dev/full", "PARIS"},
    };
    for (const std::vector<std::string>& args : failures) {
        for (const bool german : {true, false}) {
            const test::ProcessResult result =
                test::RunCli(args, {.locale = german ? test::kGermanLocale : test::kEnglishLocale});
            std::string joined;
            for (const std::string& arg : args) {
                joined += arg + " ";
            }
            EXPECT_NE(result.exit_code, 0) << joined;
            EXPECT_NE(result.err, "") << joined;
            EXPECT_EQ(ForeignWords(result.err, german, args), "")
                << (german ? "German: " : "English: ") << joined << "\n"
                << result.err;
        }
    }
}

// The user's words for the same finding, as each language puts them.
TEST_F(OneLanguageTest, TheSameFindingInEachLanguage) {
    struct Case {
        std::vector<std::string> args;
        std::string german;
        std::string english;
    };
    const std::string wav = dir_.File("aus.wav");
    const Case cases[] = {
        {{"string", "--rate", "abc", "-o", wav, "E"},
         "--rate: 'abc' ist kein gültiger Integerwert\nMit --help gibt es mehr Informationen.\n",
         "--rate: 'abc' is not a valid integer value\nRun with --help for more information.\n"},
        {{"string", "--tempo", "5", "-o", wav, "E"},
         "--tempo: 5 liegt nicht zwischen 10 und 500\nMit --help gibt es mehr Informationen.\n",
         "--tempo: 5 is not between 10 and 500\nRun with --help for more information.\n"},
        // A pitch too low is told the bound that holds; its upper one is half the rate.
        {{"string", "--pitch", "50", "-o", wav, "E"},
         "--pitch: 50 ist kleiner als 100\nMit --help gibt es mehr Informationen.\n",
         "--pitch: 50 is below 100\nRun with --help for more information.\n"},
        {{"sine", "--seconds", "100", "--rate", "48000000", "-o", wav},
         "--rate: Die Wave-Datei würde größer als 4 GB werden\n"
         "Mit --help gibt es mehr Informationen.\n",
         "--rate: The WAV file would grow beyond 4 GB\nRun with --help for more information.\n"},
        // An option of one value given twice is told as such.
        {{"string", "--noise", "5", "--noise", "6", "-o", wav, "E"},
         "--noise wurde mehr als einmal angegeben\nMit --help gibt es mehr Informationen.\n",
         "--noise was given more than once\nRun with --help for more information.\n"},
        // The system's findings that the window gives by number are told in words.
        {{"string", "-o", dir_.File(std::string(300, 'K') + ".wav"), "E"},
         dir_.File(std::string(300, 'K') + ".wav") +
             ": Der Name ist länger, als das Dateisystem erlaubt.\n",
         dir_.File(std::string(300, 'K') + ".wav") +
             ": The name is longer than the file system allows.\n"},
        {{"text", dir_.File("fehlt.txt")},
         dir_.File("fehlt.txt") + ": Datei nicht gefunden.\n",
         dir_.File("fehlt.txt") + ": File not found.\n"},
        {{"string", "-o", dir_.File("nirgends/aus.wav"), "E"},
         "Der Ordner „" + dir_.File("nirgends") + "“ existiert nicht.\n",
         "The folder \"" + dir_.File("nirgends") + "\" does not exist.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::RunCli(c.args, {.locale = test::kGermanLocale}).err, c.german);
        EXPECT_EQ(test::RunCli(c.args, {.locale = test::kEnglishLocale}).err, c.english);
    }
}

// gettext's own choice: German for every de_* locale and a LANGUAGE list that leads to it,
// English for the plain C locale whatever LANGUAGE says, and for a locale this system lacks.
TEST_F(OneLanguageTest, TheLocaleChoosesTheLanguage) {
    struct Case {
        std::string locale;
        std::string language;  // LANGUAGE, or empty for none
        bool german;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "", true},  {"de_AT.UTF-8", "", true},  {"de_CH.UTF-8", "", true},
        {"en_US.UTF-8", "", false}, {"C.UTF-8", "", false},     {"C", "", false},
        {"C", "de", false},         {"C.UTF-8", "de", true},    {"fr_FR.UTF-8", "fr:de", true},
        {"xx_YY.UTF-8", "", false}, {"en_GB.UTF-8", "", false},
    };
    for (const Case& c : cases) {
        test::Command command{.args = {TOLVEK_CLI_PATH, "string", "--tempo", "5", "E"},
                              .locale = c.locale};
        if (!c.language.empty()) {
            command.environment["LANGUAGE"] = c.language;
        }
        const std::string err = test::RunProcess(command).err;
        EXPECT_NE(
            err.find(c.german ? "--tempo: 5 liegt nicht zwischen" : "--tempo: 5 is not between"),
            std::string::npos)
            << c.locale << " " << c.language << ": " << err;
        EXPECT_NE(err.find(c.german ? "Mit --help" : "Run with --help"), std::string::npos)
            << c.locale << " " << c.language << ": " << err;
    }
}

TEST_F(OneLanguageTest, HelpAndVersionSpeakTheLocalesLanguage) {
    for (const bool german : {true, false}) {
        const char* locale = german ? test::kGermanLocale : test::kEnglishLocale;
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                     {"string", "--help"},
                                                     {"sine", "-h"},
                                                     {"text", "--help"},
                                                     {"practice", "--help"},
                                                     {"play", "--help"},
                                                     {"--version"}}) {
            const test::ProcessResult result = test::RunCli(args, {.locale = locale});
            EXPECT_EQ(result.exit_code, 0) << args[0];
            // The extended charset's letters are named as they are, in either language.
            EXPECT_EQ(ForeignWords(result.out, german, {"Ä Ö Ü ß"}), "")
                << (german ? "German: " : "English: ") << args[0] << "\n"
                << result.out;
        }
        const std::string help = test::RunCli({"text", "--help"}, {.locale = locale}).out;
        EXPECT_NE(help.find(german ? "Aufruf: tolvek-cli text" : "Usage: tolvek-cli text"),
                  std::string::npos)
            << help;
        EXPECT_NE(help.find(german ? "Buchstaben pro Minute, 10 bis 500"
                                   : "letters per minute, 10 to 500"),
                  std::string::npos)
            << help;
    }
}

// The placeholders of the options' values in every command's help, as "--key FILE" shows them.
std::set<std::string> Placeholders(const char* locale) {
    std::set<std::string> found;
    const std::regex placeholder(R"(--[a-z-]+ ([A-Z][A-Z_]*)\b)");
    for (const char* command : {"string", "sine", "text", "practice", "play"}) {
        const std::string help = test::RunCli({command, "--help"}, {.locale = locale}).out;
        for (auto it = std::sregex_iterator(help.begin(), help.end(), placeholder);
             it != std::sregex_iterator(); ++it) {
            found.insert((*it)[1].str());
        }
    }
    return found;
}

// The German help names the options' values in German too: an English placeholder there is
// one that units and names alone may share.
TEST_F(OneLanguageTest, TheHelpNamesTheValuesInItsOwnLanguage) {
    const std::set<std::string> english = Placeholders(test::kEnglishLocale);
    const std::set<std::string> german = Placeholders(test::kGermanLocale);
    EXPECT_TRUE(english.count("FILE") != 0 && english.count("PERCENT") != 0) << english.size();
    const std::set<std::string> shared = {"N",    "S",      "MS",   "HZ",  "DB",
                                          "KBPS", "SNR_DB", "NAME", "TEXT"};
    for (const std::string& name : german) {
        EXPECT_TRUE(shared.count(name) != 0 || english.count(name) == 0) << name;
    }
}

// A single input's bar names the file it writes and tells the time left.
TEST_F(OneLanguageTest, TheProgressBarNamesItsFileAndTheTimeLeft) {
    const std::string text = dir_.File("brief.txt");
    test::WriteFileBytes(text, std::string(200, 'E'));
    for (const bool german : {true, false}) {
        const test::ProcessResult result =
            test::RunCli({"text", "--progress", text},
                         {.locale = german ? test::kGermanLocale : test::kEnglishLocale});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const std::regex line(german ? R"(\] +100 %  \d+:\d\d  noch 0:00  (.*\.wav))"
                                     : R"(\] +100 %  \d+:\d\d  0:00 left  (.*\.wav))");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(result.err, match, line)) << result.err;
        EXPECT_EQ(match[1].str().substr(0, dir_.File("brief.wav").size()), dir_.File("brief.wav"));
        EXPECT_EQ(ForeignWords(result.err, german, {dir_.File("brief.wav")}), "") << result.err;
    }
}

}  // namespace
}  // namespace tolvek
