// Contest exchanges, ragchew contacts and emphasized characters in practice lessons, and the
// on-air options through the real tolvek-cli: the keys read against each format, the sound
// read back by ear, the characters counted, and the same seed giving the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "keyed_sound.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

constexpr std::int64_t kUnit = 480;  // tempo 100 at 8000 Hz

test::ProcessResult Cli(std::vector<std::string> args) {
    return test::RunCli(std::move(args), {.locale = test::kEnglishLocale});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The words of a text joined by single spaces.
std::string Words(const std::string& text) {
    std::istringstream stream(text);
    std::string joined;
    for (std::string word; stream >> word;) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

class OnAirPracticeTest : public ::testing::Test {
protected:
    // Runs practice with the options into lesson.wav and returns its key.
    std::string Lesson(std::vector<std::string> options) {
        std::vector<std::string> args = {"practice", "--seed", "5", "-o", sound_};
        args.insert(args.end(), options.begin(), options.end());
        const test::ProcessResult result = Cli(args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return test::ReadFileBytes(key_);
    }

    // The letters heard in the lesson's sound, words joined by single spaces.
    std::string Heard() const {
        return Words(test::ReadLetters(
            test::ReadMorse(test::ToneRuns(test::ReadSoundFile(sound_).samples), kUnit)));
    }

    test::TempDir dir_;
    const std::string sound_ = dir_.File("lesson.wav");
    const std::string key_ = dir_.File("lesson.txt");
};

// The call as LessonDraw makes them, then the format's exchange, a space ending each line.
const std::string kCall = "[A-Z0-9]{1,3}[0-9][A-Z]{1,3}";

TEST_F(OnAirPracticeTest, EveryContestKeysItsExchangeAndCutNumbersKeyAsOperatorsDo) {
    struct Case {
        std::string contest;
        std::string exchange;
    };
    const Case cases[] = {
        {"cqww", " 5NN ([1-9]|[1-3][0-9]|40) $"},
        {"arrldx", " 5NN ([A-Z]{2}|100|500|400|200|50|5|1000) $"},
        {"serial", " 5NN [0-9]{3,4} $"},
        {"cwt", " [A-Z]+ [0-9]{1,4} $"},
    };
    for (const Case& c : cases) {
        for (const bool cut : {false, true}) {
            std::vector<std::string> options = {"--contest", c.contest, "--minutes", "1"};
            if (cut) {
                options.push_back("--cut-numbers");
            }
            const std::string key = Lesson(options);
            const std::vector<std::string> lines = Lines(key);
            ASSERT_GT(lines.size(), 5U) << c.contest;
            const std::regex format("^" + kCall + c.exchange);
            for (const std::string& line : lines) {
                EXPECT_TRUE(std::regex_match(line, format)) << c.contest << ": " << line;
            }
            // The sound keys the key's digits, or their cut letters in the exchange alone.
            std::string expected = Words(key);
            if (cut) {
                std::string cut_key;
                for (const std::string& line : lines) {
                    std::istringstream words(line);
                    std::string call;
                    words >> call;
                    cut_key += (cut_key.empty() ? "" : " ") + call;
                    for (std::string word; words >> word;) {
                        if (word.find_first_not_of("0123456789") == std::string::npos) {
                            for (char& digit : word) {
                                digit = digit == '0'   ? 'T'
                                        : digit == '9' ? 'N'
                                        : digit == '1' ? 'A'
                                        : digit == '5' ? 'E'
                                                       : digit;
                            }
                        }
                        cut_key += " " + word;
                    }
                }
                EXPECT_NE(cut_key, expected) << c.contest;
                expected = cut_key;
            }
            EXPECT_EQ(Heard(), expected) << c.contest << (cut ? " cut" : "");
        }
    }
}

// A station's exchange and town go with its call, as on the air: a zone of its prefix, a
// state of its district, a province of Canada, a power outside them, and weather that
// agrees with its temperature.
TEST_F(OnAirPracticeTest, EveryExchangeFitsItsCall) {
    const std::string power = "(100|KW|500|400|200|50|5|1000)";
    // A call of the 48 states in district 7 (K7, WA7, AA7 but not KL7, KH7, KP7).
    const std::string us7 = "^([KWN][A-GI-KM-OQ-Z]?|AA)7";
    struct Fit {
        std::string contest;
        std::string call;      // a pattern of the call
        std::string exchange;  // what follows its 5NN
    };
    const Fit fits[] = {
        {"cqww", "^D[LKJOB][0-9]", "14"},
        {"cqww", "^JA", "25"},
        {"cqww", "^LU", "13"},
        {"cqww", "^VE7", "3"},
        {"cqww", us7, "3"},
        {"cqww", "^[KWN]L", "1"},
        {"arrldx", us7, "(AZ|ID|MT|NV|OR|UT|WA|WY)"},
        {"arrldx", "^VE", "(NS|QC|ON|MB|SK|AB|BC|NT|NB|NL|PE|YT|NU)"},
        {"arrldx", "^[KWN][HLP]", power},
        {"arrldx", "^(D[LKJOB]|JA|G|VK)[0-9]", power},
    };
    std::map<std::string, std::vector<std::string>> keys;
    for (const char* contest : {"cqww", "arrldx"}) {
        keys[contest] = Lines(Lesson({"--contest", contest, "--minutes", "30", "--tempo", "500"}));
    }
    for (const Fit& fit : fits) {
        const std::regex call(fit.call);
        const std::regex exchange("^\\S+ 5NN " + fit.exchange + " $");
        int seen = 0;
        for (const std::string& line : keys[fit.contest]) {
            if (std::regex_search(line, call)) {
                ++seen;
                EXPECT_TRUE(std::regex_match(line, exchange)) << fit.contest << ": " << line;
            }
        }
        EXPECT_GT(seen, 0) << fit.contest << " " << fit.call;
    }

    std::map<std::string, std::pair<int, int>> temperatures;
    const std::regex weather("WX ([A-Z]+) ([0-9]+)C");
    const std::string contacts = Lesson({"--qso", "--minutes", "30", "--tempo", "500"});
    for (auto it = std::sregex_iterator(contacts.begin(), contacts.end(), weather);
         it != std::sregex_iterator(); ++it) {
        const int degrees = std::stoi((*it)[2]);
        auto [place, fresh] = temperatures.try_emplace((*it)[1], degrees, degrees);
        place->second = {std::min(place->second.first, degrees),
                         std::max(place->second.second, degrees)};
    }
    EXPECT_LE(temperatures["SNOW"].second, 2);
    EXPECT_LE(temperatures["COLD"].second, 10);
    EXPECT_GE(temperatures["HOT"].first, 25);
    // "X DE Y = ... QTH T" tells Y's town: a German station's is in Germany, a Japanese one's
    // in Japan.
    const std::set<std::string> in_germany = {"BERLIN",    "MUNICH",  "HAMBURG",   "COLOGNE",
                                              "BREMEN",    "DRESDEN", "LEIPZIG",   "HANOVER",
                                              "STUTTGART", "KIEL",    "FRANKFURT", "BONN"};
    const std::set<std::string> in_japan = {"TOKYO", "OSAKA", "KYOTO", "NAGOYA", "SAPPORO"};
    const std::regex told("^\\S+ DE (\\S+) = .*= QTH (\\S+) ");
    int germans = 0;
    int japanese = 0;
    for (const std::string& line : Lines(contacts)) {
        std::smatch over;
        if (!std::regex_search(line, over, told)) {
            continue;
        }
        const std::string call = over[1];
        const std::string town = over[2];
        if (std::regex_search(call, std::regex("^D[LKJOB][0-9]"))) {
            ++germans;
            EXPECT_EQ(in_germany.count(town), 1U) << line;
        } else if (call.starts_with("JA")) {
            ++japanese;
            EXPECT_EQ(in_japan.count(town), 1U) << line;
        }
    }
    EXPECT_GT(germans, 0);
    EXPECT_GT(japanese, 0);
}

TEST_F(OnAirPracticeTest, AContactRunsFromCqTo73BetweenTwoCalls) {
    const std::vector<std::string> lines = Lines(Lesson({"--qso", "--minutes", "5"}));
    ASSERT_GE(lines.size(), 6U);
    std::smatch cq;
    ASSERT_TRUE(std::regex_match(lines[0], cq, std::regex("^CQ CQ CQ DE (\\S+) \\1 K $")))
        << lines[0];
    const std::string a = cq[1];
    std::smatch answer;
    ASSERT_TRUE(std::regex_match(lines[1], answer, std::regex("^" + a + " DE (\\S+) \\1 K $")))
        << lines[1];
    const std::string b = answer[1];
    const std::string details = " .*= UR RST [3-5][4-9]9 .*= NAME [A-Z]+ .*= QTH [A-Z]+ ";
    EXPECT_TRUE(std::regex_search(lines[2], std::regex("^" + b + " DE " + a + details)));
    EXPECT_TRUE(std::regex_search(lines[3], std::regex("^" + a + " DE " + b + details)));
    EXPECT_TRUE(std::regex_search(lines[3], std::regex("= RIG \\S+ ES ANT \\S+ = WX [A-Z]+ "
                                                       "[0-9]+C = ")));
    EXPECT_TRUE(std::regex_search(lines[4], std::regex(" 73 .* SK $"))) << lines[4];
    EXPECT_TRUE(std::regex_search(lines[5], std::regex(" SK $"))) << lines[5];
    // The next contact begins after the 73, between two new calls.
    if (lines.size() > 6) {
        EXPECT_TRUE(lines[6].starts_with("CQ CQ CQ DE ")) << lines[6];
    }
    // The reading's table knows = as <BT>, and no question mark.
    std::string expected = Words(test::ReadFileBytes(key_));
    expected = std::regex_replace(expected, std::regex("="), "<BT>");
    expected = std::regex_replace(expected, std::regex("\\?"), "#");
    EXPECT_EQ(Heard(), expected);
}

TEST_F(OnAirPracticeTest, EmphasizedCharactersComeThreeTimesAsOften) {
    std::map<char, double> counts;
    for (const char c : Lesson({"--chars", "ABCDE", "--emphasize", "b", "--minutes", "10"})) {
        ++counts[c];
    }
    // A, C and D once, B three times, E (the newest) twice.
    const double once = (counts['A'] + counts['C'] + counts['D']) / 3;
    EXPECT_NEAR(counts['B'] / once, 3, 0.35);
    EXPECT_NEAR(counts['E'] / once, 2, 0.3);

    // Words that hold the character come three times as often as those without.
    const std::string list = dir_.File("words.txt");
    test::WriteFileBytes(list, "AXE BOX\nCAT DOG\n");
    std::map<std::string, double> words;
    std::istringstream items(Lesson({"--words", list, "--emphasize", "X", "--minutes", "10"}));
    for (std::string word; items >> word;) {
        ++words[word];
    }
    EXPECT_NEAR((words["AXE"] + words["BOX"]) / (words["CAT"] + words["DOG"]), 3, 0.4);
}

TEST_F(OnAirPracticeTest, OptionsWithoutTheirLessonAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--koch", "5", "--cut-numbers"},
        {"--chars", "ABC", "--emphasize", "Z"},
        {"--contest", "cqww", "--qso"},
        {"--contest", "cqww", "--koch", "3"},
        {"--contest", "iaru"},
        {"--fist", "31"},
        {"--weight", "51"},
        {"--chirp", "-301"},
    };
    for (const std::vector<std::string>& options : cases) {
        std::vector<std::string> args = {"practice", "-o", sound_};
        args.insert(args.end(), options.begin(), options.end());
        const test::ProcessResult result = Cli(args);
        EXPECT_EQ(result.exit_code, 2) << options[0] << ' ' << options.back() << result.err;
        EXPECT_FALSE(std::filesystem::exists(sound_)) << options[0];
    }
}

// A fist and a chirp keyed again with the same seed give the same bytes, in a WAV file and in
// an encoded one, and the lesson's key does not change with the hand that keys it.
TEST_F(OnAirPracticeTest, TheSameSeedGivesTheSameBytesAndTheKeyStays) {
    for (const std::string format : {"wav", "ogg"}) {
        std::vector<std::string> runs;
        for (const std::string seed : {"3", "3", "4"}) {
            const std::string path = dir_.File("cq." + format);
            const test::ProcessResult result =
                Cli({"string", "--fist", "20", "--weight", "10", "--chirp", "60", "--seed", seed,
                     "-o", path, "CQ DE TOLVEK"});
            ASSERT_EQ(result.exit_code, 0) << result.err;
            runs.push_back(test::ReadFileBytes(path));
        }
        EXPECT_TRUE(runs[0] == runs[1]) << format;
        EXPECT_FALSE(runs[0] == runs[2]) << format;
    }
    const std::string plain = Lesson({"--contest", "cwt", "--minutes", "1"});
    const std::string sound = test::ReadFileBytes(sound_);
    EXPECT_EQ(Lesson({"--contest", "cwt", "--minutes", "1", "--fist", "15"}), plain);
    const std::string fisted = test::ReadFileBytes(sound_);
    EXPECT_FALSE(fisted == sound);
    Lesson({"--contest", "cwt", "--minutes", "1", "--fist", "15"});
    EXPECT_TRUE(test::ReadFileBytes(sound_) == fisted);
}

}  // namespace
}  // namespace tolvek
