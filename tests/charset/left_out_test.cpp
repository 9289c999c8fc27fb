#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "keyed_sound.h"
#include "synth/morse/character_mapping.h"
#include "synth/morse/extended_morse_table.h"
#include "synth/morse/prosigns.h"
#include "synth/text/left_out_scan.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek {

void PrintTo(const LeftOutCharacter& c, std::ostream* out) {
    *out << "U+" << std::hex << static_cast<unsigned>(c.character) << std::dec << " " << c.count
         << "x at " << c.line << ":" << c.column;
}

namespace {

const KeyingStyle kWindow{};
const KeyingStyle kExtended{.charset = Charset::kExtended};
const KeyingStyle kCommands{.charset = Charset::kExtended, .commands = true};

LeftOutCharacters LeftOut(std::string_view text, const KeyingStyle& style) {
    return LeftOutOf({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, style,
                     8000);
}

TEST(LeftOutTest, TheDecoderNotesEachCharacterOnceWithItsCountAndFirstPlace) {
    struct Case {
        std::string text;
        KeyingStyle style;
        std::vector<LeftOutCharacter> characters;
        LeftOutCharacter invalid;
    };
    const LeftOutCharacter none{U'\uFFFD'};
    const Case cases[] = {
        // Spaces, tabs and line ends are never told; columns count characters.
        {"E ¶\t\r\n¶ x☺\n\n☺", kExtended, {{U'¶', 2, 1, 3}, {U'☺', 2, 2, 4}}, none},
        {"Ä¶", kExtended, {{U'¶', 1, 1, 2}}, none},
        // The window's charset keys bytes, and tells them as the characters they spell.
        {"Grüße\r\n<AR>",
         kWindow,
         {{U'ü', 1, 1, 3}, {U'ß', 1, 1, 4}, {U'<', 1, 2, 1}, {U'>', 1, 2, 4}},
         none},
        {"a{b}|#",
         kWindow,
         {{U'{', 1, 1, 2}, {U'}', 1, 1, 4}, {U'|', 1, 1, 5}, {U'#', 1, 1, 6}},
         none},
        // A prosign of the operators is keyed; other angle brackets are told.
        {"<AR> <SNIP> <sk>", kExtended, {{U'<', 1, 1, 6}, {U'>', 1, 1, 11}}, none},
        {"<A", kExtended, {{U'<', 1, 1, 1}}, none},
        // Mapped characters are keyed, so not told.
        {"“Hello,” she said — it’s café… naïve Ærø\u00A0\u00AD", kExtended, {}, none},
        // Bytes that are not UTF-8: their places, the first one's line and column.
        {"E\nab\xFF\xC3(\xE2\x82", kExtended, {}, {U'\uFFFD', 3, 2, 3}},
        {"K\xF6ln", kWindow, {}, {U'\uFFFD', 1, 1, 2}},
        // Latin-1 has a character for every byte.
        {"K\xF6ln \xB6",
         {.charset = Charset::kExtended, .encoding = TextEncoding::kLatin1},
         {{U'¶', 1, 1, 6}},
         none},
        // A command is read, not told; a "|" of no command in the text is not one.
        {"|w20 E # |f600 ~", kCommands, {{U'#', 1, 1, 8}, {U'~', 1, 1, 16}}, none},
    };
    for (const Case& c : cases) {
        const LeftOutCharacters left_out = LeftOut(c.text, c.style);
        EXPECT_EQ(left_out.Characters(), c.characters) << c.text;
        EXPECT_EQ(left_out.InvalidBytes(), c.invalid) << c.text;
    }
}

TEST(LeftOutTest, TheTextJobAndTheScanLeaveOutTheSame) {
    // The same decoder keys and scans: what it keys without a code is what it notes.
    const std::string text = "CQ ¶ DE <X> \xFF";
    const LeftOutCharacters left_out = LeftOut(text, kExtended);
    EXPECT_EQ(left_out.CharacterCount(), 3);
    EXPECT_EQ(test::KeyedSamples(text, {}, kExtended),
              test::KeyedSamples("CQ  DE X ", {}, kExtended));
}

TEST(LeftOutTest, MapRowsComeBeforeTheTableAndTheCharactersOwnCode) {
    KeyingStyle style = kExtended;
    style.map_rows = {{U'¶', U"PARA"}, {U'Ä', U"AE"}, {U'ø', U"OE"}};
    EXPECT_TRUE(LeftOut("¶ Ä ø", style).Empty());
    EXPECT_EQ(test::KeyedSamples("¶ Ä ø", {}, style),
              test::KeyedSamples("PARA AE OE", {}, kExtended));
    style.map_rows = {{U'☺', U""}};
    EXPECT_TRUE(LeftOut("☺", style).Empty());
    EXPECT_TRUE(test::KeyedSamples("☺", {}, style).empty());
}

// The table keys only what has a code, names each character once, and maps none that has a
// code of its own.
TEST(CharacterMappingTest, TheTableIsWhole) {
    std::set<char32_t> seen;
    for (const CharacterMapping& row : kCharacterMappings) {
        for (const char32_t k : row.keyed) {
            EXPECT_TRUE(k == U' ' || ExtendedPattern(k) != 0) << static_cast<unsigned>(k);
        }
        for (const char32_t c : row.characters) {
            EXPECT_TRUE(seen.insert(c).second) << "twice: " << static_cast<unsigned>(c);
            EXPECT_EQ(ExtendedPattern(c), 0) << "has a code: " << static_cast<unsigned>(c);
        }
    }
}

// The manual page's rows, between its two comments: a .TP line, what is keyed in bold (or
// in italics for a word gap and nothing), then the characters, each itself or U+XXXX.
std::string RoffText(std::string text) {
    const std::pair<std::string, std::string> escapes[] = {
        {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\-", "-"}, {"\\e", "\\"}};
    for (const auto& [escape, plain] : escapes) {
        for (std::size_t at; (at = text.find(escape)) != std::string::npos;) {
            text.replace(at, escape.size(), plain);
        }
    }
    return text;
}

std::u32string Utf32(const std::string& text) {
    std::u32string characters;
    Utf8Decoder decoder;
    for (const char byte : text) {
        if (const Utf8Step step = decoder.Feed(static_cast<std::uint8_t>(byte)); step.character) {
            characters += *step.character;
        }
    }
    return characters;
}

std::vector<std::string> ManualLines(const std::string& begin, const std::string& end) {
    std::ifstream page(TOLVEK_MANUAL_SOURCE);
    EXPECT_TRUE(page.is_open()) << TOLVEK_MANUAL_SOURCE;
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(begin, 0) == 0) {
            inside = true;
        } else if (line.rfind(end, 0) == 0) {
            inside = false;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(CharacterMappingTest, TheManualPagePrintsTheTable) {
    const std::vector<std::string> lines =
        ManualLines(".\\\" The rows of the mapping", ".\\\" The end of the rows");
    ASSERT_EQ(lines.size(), 3 * kCharacterMappings.size());
    for (std::size_t k = 0; k < kCharacterMappings.size(); ++k) {
        const CharacterMapping& row = kCharacterMappings[k];
        EXPECT_EQ(lines[3 * k], ".TP 10");
        const std::string keyed = RoffText(lines[3 * k + 1]);
        const std::string expected_keyed = row.keyed.empty() ? ".I \"(nothing)\""
                                           : row.keyed == U" "
                                               ? ".I \"(a word gap)\""
                                               : ".B \"" +
                                                     [&] {
                                                         std::string text;
                                                         for (const char32_t c : row.keyed) {
                                                             AppendUtf8(text, c);
                                                         }
                                                         return text;
                                                     }() +
                                                     "\"";
        EXPECT_EQ(keyed, expected_keyed) << "row " << k;
        std::u32string characters;
        std::istringstream words(RoffText(lines[3 * k + 2]));
        for (std::string word; words >> word;) {
            characters += word.rfind("U+", 0) == 0
                              ? static_cast<char32_t>(std::stoul(word.substr(2), nullptr, 16))
                              : Utf32(word).at(0);
        }
        EXPECT_TRUE(characters == row.characters) << "row " << k << ": " << lines[3 * k + 2];
    }
}

TEST(CharacterMappingTest, TheManualPageNamesTheProsigns) {
    const std::vector<std::string> lines =
        ManualLines(".\\\" The prosigns, as the program", ".\\\" The end of the prosigns");
    ASSERT_EQ(lines.size(), 1U);
    std::string expected;
    for (const std::u32string_view prosign : kProsigns) {
        expected +=
            (expected.empty() ? "<" : " <") + std::string(prosign.begin(), prosign.end()) + ">";
    }
    EXPECT_EQ(lines[0], expected);
}

}  // namespace
}  // namespace tolvek
