#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace tolvek {

// The prosigns operators key as one sign, written in angle brackets as <AR>: the letters run
// together without a letter gap. Beside the common ones, <VA> is <SK> as some write it, <KA>
// the start sign that <CT> also names, <SN> the "understood" that <VE> also names, and
// <CL> the closing-down sign. Any other text in angle brackets is keyed as its characters.
inline constexpr std::array<std::u32string_view, 14> kProsigns = {
    U"AR", U"AS", U"BK", U"BT", U"CL",  U"CT", U"HH",
    U"KA", U"KN", U"SK", U"SN", U"SOS", U"VA", U"VE",
};

inline constexpr std::size_t kLongestProsign = 3;

// Whether letters (in upper or lower case) are the letters of a prosign of the table.
constexpr bool IsProsign(std::u32string_view letters) {
    return std::any_of(kProsigns.begin(), kProsigns.end(), [&](std::u32string_view prosign) {
        return prosign.size() == letters.size() &&
               std::equal(prosign.begin(), prosign.end(), letters.begin(),
                          [](char32_t p, char32_t c) {
                              return p == (c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c);
                          });
    });
}

}  // namespace tolvek
