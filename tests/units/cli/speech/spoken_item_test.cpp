/*
 * Compares the speech markup of single items as whole strings, so spaces and commas count too.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/speech/spoken_item.h"

namespace tolvek {
namespace {

TEST(SpokenItem, LettersSpelledOrReadDigitsOneByOneSignsByNameAndNoMarkupFromTheText) {
    struct Case {
        std::string item;
        bool spelled;
        std::string markup;
    };
    const std::string spell = "<say-as interpret-as=\"characters\">";
    // Digits are spelled out even when the item is not, as in R5, while its letters are read in
    // lower case. In the last item each of the three signs turns into a space, and one more ends
    // the item.
    const Case cases[] = {
        {"KM", true, "<speak>" + spell + "KM</say-as> </speak>"},
        {"Haus", false, "<speak>haus </speak>"},
        {"73", false, "<speak>" + spell + "73</say-as> </speak>"},
        {"R5", false, "<speak>r " + spell + "5</say-as> </speak>"},
        {"<AR>", true, "<speak>end of message, </speak>"},
        {"CQ?", true, "<speak>" + spell + "CQ</say-as> question mark, </speak>"},
        // Angle brackets of no prosign and an ampersand are no markup of the synthesiser's.
        {"<XY>&", false, "<speak> xy   </speak>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::SpokenItem(c.item, c.spelled), c.markup) << c.item;
    }
}

}  // namespace
}  // namespace tolvek
