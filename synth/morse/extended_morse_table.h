#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "synth/morse/morse_table.h"

namespace tolvek {

// Packs a pattern spelled in dots and dashes (at most 7) the way the window's table does:
// from bit 7 down, 1 a dah and 0 a dit, then a single 1 bit as the end mark.
constexpr std::uint8_t PackPattern(std::string_view elements) {
    unsigned bits = 0;
    for (const char element : elements) {
        bits = (bits << 1) | (element == '-' ? 1U : 0U);
    }
    bits = (bits << 1) | 1U;
    return static_cast<std::uint8_t>(bits << (7 - elements.size()));
}

struct ExtendedCharacter {
    char32_t code_point;
    std::uint8_t pattern;
};

// What the extended charset adds to the window's table, upper and lower case alike.
inline constexpr std::array<ExtendedCharacter, 40> kExtendedCharacters = {{
    {U'Ä', PackPattern(".-.-")},
    {U'ä', PackPattern(".-.-")},
    {U'Ö', PackPattern("---.")},
    {U'ö', PackPattern("---.")},
    {U'Ü', PackPattern("..--")},
    {U'ü', PackPattern("..--")},
    {U'ß', PackPattern("...--..")},
    {U'\u1E9E', PackPattern("...--..")},
    {U'É', PackPattern("..-..")},
    {U'é', PackPattern("..-..")},
    {U'À', PackPattern(".--.-")},
    {U'à', PackPattern(".--.-")},
    {U'Ñ', PackPattern("--.--")},
    {U'ñ', PackPattern("--.--")},
    // The national letters that operators key by a code of their own.
    {U'Å', PackPattern(".--.-")},
    {U'å', PackPattern(".--.-")},
    {U'Ç', PackPattern("-.-..")},
    {U'ç', PackPattern("-.-..")},
    {U'È', PackPattern(".-..-")},
    {U'è', PackPattern(".-..-")},
    {U'Ð', PackPattern("..--.")},
    {U'ð', PackPattern("..--.")},
    {U'Þ', PackPattern(".--..")},
    {U'þ', PackPattern(".--..")},
    {U'Ĉ', PackPattern("-.-..")},
    {U'ĉ', PackPattern("-.-..")},
    {U'Ĝ', PackPattern("--.-.")},
    {U'ĝ', PackPattern("--.-.")},
    {U'Ĥ', PackPattern("----")},
    {U'ĥ', PackPattern("----")},
    {U'Ĵ', PackPattern(".---.")},
    {U'ĵ', PackPattern(".---.")},
    {U'Ŝ', PackPattern("...-.")},
    {U'ŝ', PackPattern("...-.")},
    {U'Ŭ', PackPattern("..--.")},
    {U'ŭ', PackPattern("..--.")},
    {U'!', PackPattern("-.-.--")},
    {U'&', PackPattern(".-...")},
    {U'_', PackPattern("..--.-")},
    {U'$', PackPattern("...-..-")},
}};

// The pattern of a Unicode character in the extended charset; 0 when it has none. Below
// 0x80 it is the window's table with its folding, plus the signs above.
constexpr std::uint8_t ExtendedPattern(char32_t c) {
    for (const ExtendedCharacter& extra : kExtendedCharacters) {
        if (extra.code_point == c) {
            return extra.pattern;
        }
    }
    return c < 0x80 ? MorsePattern(static_cast<std::uint8_t>(c)) : 0;
}

}  // namespace tolvek
