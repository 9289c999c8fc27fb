#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvek {

// A row of characters that have no Morse code of their own, and what an operator keys for
// each of them: characters that have one, a space for a word gap, or nothing at all.
struct CharacterMapping {
    std::u32string_view characters;
    std::u32string_view keyed;
};

// How the extended charset keys the characters it has no code for, as one table that the
// manual page prints. Letters with marks key their base letter unless a national code
// stands for them (extended_morse_table.h), signs key their usual spelling.
inline constexpr std::array kCharacterMappings = std::to_array<CharacterMapping>({
    {U"\u2018\u2019\u201A\u201B\u2032\u02BC\u00B4\u2039\u203A", U"'"},
    {U"\u201C\u201D\u201E\u201F\u2033\u00AB\u00BB", U"\""},
    {U"\u2010\u2011\u2012\u2013\u2014\u2015\u2212", U"-"},
    {U"\u2026", U"..."},
    {U"[{", U"("},
    {U"]}", U")"},
    {U"%", U"0/0"},
    {U"\u2030", U"0/00"},
    {U"\u20AC", U"EUR"},
    {U"\u00BD", U"1/2"},
    {U"\u00BC", U"1/4"},
    {U"\u00BE", U"3/4"},
    {U"\u00B9", U"1"},
    {U"\u00B2", U"2"},
    {U"\u00B3", U"3"},
    {U"\u00D7", U"X"},
    {U"ÆæǼǽ", U"Ä"},
    {U"ØøǾǿ", U"Ö"},
    {U"ÁáÂâÃãĀāĂăĄąǍǎ", U"A"},
    {U"ĆćĊċČč", U"C"},
    {U"ĎďĐđ", U"D"},
    {U"ÊêËëĒēĔĕĖėĘęĚě", U"E"},
    {U"ĞğĠġĢģ", U"G"},
    {U"Ħħ", U"H"},
    {U"ÌìÍíÎîÏïĨĩĪīĬĭĮįİı", U"I"},
    {U"Ĳĳ", U"IJ"},
    {U"Ķķĸ", U"K"},
    {U"ĹĺĻļĽľĿŀŁł", U"L"},
    {U"ŃńŅņŇňŊŋ", U"N"},
    {U"ŉ", U"'N"},
    {U"ÒòÓóÔôÕõŌōŎŏŐőǑǒ", U"O"},
    {U"Œœ", U"OE"},
    {U"ŔŕŖŗŘř", U"R"},
    {U"ŚśŞşŠšſȘș", U"S"},
    {U"ŢţŤťŦŧȚț", U"T"},
    {U"ÙùÚúÛûŨũŪūŮůŰűŲųǓǔ", U"U"},
    {U"Ŵŵ", U"W"},
    {U"ÝýÿŶŷŸ", U"Y"},
    {U"ŹźŻżŽž", U"Z"},
    {U"\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u202F"
     U"\u205F\u3000",
     U" "},
    {U"\u00AD\u200B\u200C\u200D\u2060\uFEFF", U""},
});

// What the table keys for c; none for a character it has no row for.
constexpr std::optional<std::u32string_view> MappedKeys(char32_t c) {
    for (const CharacterMapping& row : kCharacterMappings) {
        if (row.characters.find(c) != std::u32string_view::npos) {
            return row.keyed;
        }
    }
    return std::nullopt;
}

// A row the user adds: it keys character as keyed, before the table and before the
// character's own code.
struct MapRow {
    char32_t character = 0;
    std::u32string keyed;

    friend bool operator==(const MapRow&, const MapRow&) = default;
};

}  // namespace tolvek
