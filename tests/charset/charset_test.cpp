#include <gtest/gtest.h>

#include <string>

#include "keyed_sound.h"
#include "synth/tone/tone.h"

namespace tolvek {
namespace {

using test::KeyedSamples;
using test::ReadMorse;
using test::ToneRuns;

constexpr KeyingStyle kExtended{.charset = Charset::kExtended};
constexpr KeyingStyle kExtendedLatin1{.charset = Charset::kExtended,
                                      .encoding = TextEncoding::kLatin1};

std::string Heard(std::string_view text, const KeyingStyle& style) {
    const GeneratorSettings settings;
    return ReadMorse(ToneRuns(KeyedSamples(text, settings, style)), UnitLength(settings));
}

TEST(CharsetTest, ExtendedCharactersAndProsignsKeyTheirPatterns) {
    struct Case {
        std::string text;
        std::string heard;
    };
    const Case cases[] = {
        {"Ä", ".-.-"},
        {"ä", ".-.-"},
        {"Ö", "---."},
        {"ö", "---."},
        {"Ü", "..--"},
        {"ü", "..--"},
        {"ß", "...--.."},
        {"\u1E9E", "...--.."},
        {"É", "..-.."},
        {"é", "..-.."},
        {"À", ".--.-"},
        {"à", ".--.-"},
        {"Ñ", "--.--"},
        {"ñ", "--.--"},
        {"!", "-.-.--"},
        {"&", ".-..."},
        {"_", "..--.-"},
        {"$", "...-..-"},
        {"<AR>", ".-.-."},
        {"<SK>", "...-.-"},
        {"<BT>", "-...-"},
        {"<KN>", "-.--."},
        {"<SOS>", "...---..."},
        {"<ar>", ".-.-."},
        // Only the operators' prosigns key as one sign; other text in brackets keys plainly.
        {"<ÄÖ>", ".-.- ---."},
        {"<AS> <HH> <VE>", ".-... / ........ / ...-."},
        {"<SNIP> <ka>", "... -. .. .--. / -.-.-"},
        {"<https://a.b/>", ".... - - .--. ... ---... -..-. -..-. .- .-.-.- -... -..-."},
        {"CQ<BT>DE", "-.-. --.- -...- -.. ."},
        {"73 <SK>", "--... ...-- / ...-.-"},
        // The window's table, folding included, is unchanged.
        {"Grüße", "--. .-. ..-- ...--.. ."},
        {"`?", ".--.-. ..--.."},
        // An unclosed prosign keys its letters plainly where it ends.
        {"<AR", ".- .-."},
        {"<A R>", ".- / .-."},
        {"<A#R>", ".- .-."},
        {"<A<BT>", ".- -...-"},
        {"<AR\xFF", ".- .-."},
        {"<>E", "."},
        {"<" + std::string(16, 'E') + ">", ". . . . . . . . . . . . . . . ."},
        {"<" + std::string(16, 'E') + "T>", ". . . . . . . . . . . . . . . . -"},
        // Not valid UTF-8: silent, and what follows is read afresh.
        {"E\xFF\xFE"
         "E",
         ". ."},
        {"E\xC3(", ". -.--."},
        {"E\xC0\xAF"
         "E",
         ". ."},  // an overlong "/"
        {"E\xED\xA0\x80"
         "E",
         ". ."},  // a surrogate
        {"E\xF4\x90\x80\x80"
         "E",
         ". ."},  // above U+10FFFF
        {"E\xC3", "."},
        {"\xE2\x82\xAC"
         "E",
         ". ..- .-. ."},  // the euro sign keys EUR
        // National letters by their own codes, the others as an operator keys them.
        {"Åç Èð Þĉ", ".--.- -.-.. / .-..- ..--. / .--.. -.-.."},
        {"Ĝĥ Ĵŝ Ŭ", "--.-. ---- / .---. ...-. / ..--."},
        {"“a” ‘b’ – …", ".-..-. .- .-..-. / .----. -... .----. / -....- / .-.-.- .-.-.- .-.-.-"},
        {"ïôł Æø", ".. --- .-.. / .-.- ---."},
        {"50% ½ × Œ", "..... ----- ----- -..-. ----- / .---- -..-. ..--- / -..- / --- ."},
        {"a\u00A0b c\u00ADd\u200Be", ".- / -... / -.-. -.. ."},
        {"[x]", "-.--. -..- -.--.-"},
        // Without a mapping: silent.
        {"¶☺E", "."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Heard(c.text, kExtended), c.heard) << c.text;
    }
}

TEST(CharsetTest, Latin1KeysTheSameFileAsUtf8) {
    const std::string utf8 = "Grüße aus Köln, Ärger über Öl, ÜBUNG, café à la Ñandú!";
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        if (byte == 0xC3) {
            latin1 += static_cast<char>(static_cast<std::uint8_t>(utf8[++i]) + 0x40);
        } else {
            latin1 += utf8[i];
        }
    }
    ASSERT_EQ(latin1.size(), utf8.size() - 11);
    const auto keyed = KeyedSamples(utf8, {}, kExtended);
    EXPECT_EQ(KeyedSamples(latin1, {}, kExtendedLatin1), keyed);
    // The bytes of UTF-8 read as Latin-1 are other characters: Ã has no pattern.
    EXPECT_NE(KeyedSamples(utf8, {}, kExtendedLatin1), keyed);
}

TEST(CharsetTest, InvalidUtf8IsSilent) {
    const std::string invalid = "\x80\xBF\xC0\xC1\xF5\xFF\xC3\xE2\x82\xF0\x9F\x98";
    EXPECT_TRUE(KeyedSamples(invalid, {}, kExtended).empty());
    EXPECT_EQ(KeyedSamples("E" + invalid + "E", {}, kExtended), KeyedSamples("EE", {}, kExtended));
}

TEST(CharsetTest, WindowCharsetKeepsAngleBracketsAndUmlautsSilent) {
    EXPECT_EQ(Heard("<AR> Ä", {}), ".- .-.");
}

}  // namespace
}  // namespace tolvek
