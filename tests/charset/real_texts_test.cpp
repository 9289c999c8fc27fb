#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli_runner.h"
#include "decoded_morse.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "synth/morse/character_mapping.h"
#include "synth/text/utf8_decoder.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// dpkg's account of its triggers, in whichever folder of its documentation it lies:
// typographic quotes, guillemets, box drawing and signs without a code.
std::string DpkgTriggersText() {
    const std::filesystem::path folder = "/usr/share/doc/dpkg";
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing)) {
        if (entry.path().filename() == "triggers.txt") {
            return entry.path().string();
        }
    }
    return (folder / "triggers.txt").string();
}

// Texts that Debian ships, written by others: dpkg's triggers, and names in many languages.
std::vector<std::string> DebianTexts() {
    return {DpkgTriggersText(), "/usr/share/doc/xz-utils/THANKS"};
}

constexpr std::string_view kExampleLine = "“Hello,” she said — it’s café… naïve Ærø\n";

// The prosigns as operators write them; any other text in angle brackets is plain.
constexpr std::array<std::u32string_view, 14> kProsignLetters = {
    U"AR", U"AS", U"BK", U"BT", U"CL",  U"CT", U"HH",
    U"KA", U"KN", U"SK", U"SN", U"SOS", U"VA", U"VE",
};

std::u32string Characters(const std::string& text) {
    std::u32string characters;
    Utf8Decoder decoder;
    for (const char byte : text) {
        const Utf8Step step = decoder.Feed(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(step.invalid) << "the text should be UTF-8";
        if (step.character) {
            characters += *step.character;
        }
    }
    return characters;
}

// A left-out character as the report names it.
struct Left {
    char32_t c;
    int count;
    long long line;
    long long column;
};

// What the extended charset should key for a text, read here on its own: each character by
// its operator's code, else by the manual's table of mappings, a run of spaces, tabs and line
// ends as one word gap; and the report of the characters that have neither, in English.
struct Expected {
    std::vector<std::string> signs;
    std::string report;
};

Expected ExpectedFor(const std::string& name, const std::u32string& text) {
    Expected expected;
    std::vector<Left> left;
    bool gap = false;
    const auto sign = [&](const std::string& code) {
        if (gap && !expected.signs.empty()) {
            expected.signs.push_back(" ");
        }
        gap = false;
        expected.signs.push_back(code);
    };
    long long line = 1;
    long long column = 0;
    const auto leave_out = [&](char32_t c, long long at_line, long long at_column) {
        const auto seen =
            std::find_if(left.begin(), left.end(), [c](const Left& l) { return l.c == c; });
        if (seen != left.end()) {
            ++seen->count;
        } else {
            left.push_back({c, 1, at_line, at_column});
        }
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char32_t c = text[k];
        if (c == U'\n' || c == U'\r') {
            if (!(c == U'\n' && k > 0 && text[k - 1] == U'\r')) {
                ++line;
                column = 0;
            }
            gap = true;
            continue;
        }
        ++column;
        if (c == U' ' || c == U'\t') {
            gap = true;
            continue;
        }
        if (c == U'<') {
            const std::size_t close = text.find(U'>', k);
            const std::u32string_view inside =
                close == std::u32string::npos
                    ? std::u32string_view()
                    : std::u32string_view(text).substr(k + 1, close - k - 1);
            std::u32string upper(inside);
            std::transform(upper.begin(), upper.end(), upper.begin(), [](char32_t l) {
                return l >= U'a' && l <= U'z' ? l - (U'a' - U'A') : l;
            });
            if (std::find(kProsignLetters.begin(), kProsignLetters.end(), upper) !=
                kProsignLetters.end()) {
                std::string code;
                for (const char32_t l : upper) {
                    code += test::OperatorCode(l);
                }
                sign(code);
                column += static_cast<long long>(inside.size()) + 1;
                k = close;
                continue;
            }
        }
        if (const std::string code = test::OperatorCode(c); !code.empty()) {
            sign(code);
        } else if (const auto keyed = MappedKeys(c)) {
            for (const char32_t key : *keyed) {
                if (key == U' ') {
                    gap = true;
                } else {
                    sign(test::OperatorCode(key));
                }
            }
        } else {
            leave_out(c, line, column);
        }
    }
    if (left.empty()) {
        return expected;
    }
    long long total = 0;
    std::string list;
    for (const Left& l : left) {
        total += l.count;
        std::string shown;
        AppendUtf8(shown, l.c);
        char where[96];
        if (l.count == 1) {
            std::snprintf(where, sizeof where, " (1×, line %lld, column %lld)", l.line, l.column);
        } else {
            std::snprintf(where, sizeof where, " (%d×, first at line %lld, column %lld)", l.count,
                          l.line, l.column);
        }
        list += (list.empty() ? "" : ", ") + shown + where;
    }
    expected.report = name + ": " + std::to_string(total) +
                      (total == 1 ? " character has no Morse code and was left out: "
                                  : " characters have no Morse code and were left out: ") +
                      list + "\n";
    return expected;
}

// Keys the text at path with the extended charset and reads the sound back on its own: the
// signs heard are the signs expected, and standard error tells exactly what was left out.
void KeysAsAnOperatorWould(const std::string& path, const test::TempDir& folder) {
    const std::string wav = folder.File("keyed.wav");
    // 100 words per minute at 4000 Hz: a unit of 48 samples.
    const test::ProcessResult result =
        test::RunCli({"text", "--charset", "extended", "--wpm", "100", "--rate", "4000", "--pitch",
                      "500", "-o", wav, path},
                     {.locale = test::kEnglishLocale});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const Expected expected = ExpectedFor(path, Characters(test::ReadFileBytes(path)));
    EXPECT_EQ(result.err, expected.report);
    const std::vector<std::string> heard = test::HeardSigns(test::ReadSoundFile(wav).samples, 48);
    std::size_t differ = heard.size() > expected.signs.size()
                             ? heard.size() - expected.signs.size()
                             : expected.signs.size() - heard.size();
    std::size_t first = std::min(heard.size(), expected.signs.size());
    for (std::size_t k = 0; k < std::min(heard.size(), expected.signs.size()); ++k) {
        if (heard[k] != expected.signs[k]) {
            ++differ;
            first = std::min(first, k);
        }
    }
    EXPECT_EQ(differ, 0U) << path << ": " << expected.signs.size() << " signs expected, "
                          << heard.size() << " heard, the first difference at sign " << first;
}

TEST(RealTexts, DebianTextsKeyAsAnOperatorWouldAndTellWhatIsLeftOut) {
    for (const std::string& path : DebianTexts()) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " (scripts/install-deps test)";
        const test::TempDir folder;
        KeysAsAnOperatorWould(path, folder);
    }
}

TEST(RealTexts, TheTypographicLineKeysEveryCharacter) {
    const test::TempDir folder;
    const std::string path = folder.File("hello.txt");
    test::WriteFileBytes(path, std::string(kExampleLine));
    ASSERT_EQ(ExpectedFor(path, Characters(std::string(kExampleLine))).report, "");
    KeysAsAnOperatorWould(path, folder);
}

}  // namespace
}  // namespace tolvek
