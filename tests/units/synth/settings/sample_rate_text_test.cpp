/*
 * Checks which texts convert to a 32-bit sample rate and which throw ConversionError. Conversion
 * judges only the syntax and the 32-bit range: 0 and negative rates pass here.
 */
#include "synth/settings/sample_rate_text.h"

#include <gtest/gtest.h>

#include "synth/settings/errors.h"

namespace tolvek {
namespace {

TEST(SampleRateFromText, AcceptsDecimalAndHexadecimalTexts) {
    // Hexadecimal digits fill the 32 bits as a pattern, so $80000000 gives INT32_MIN and $FFFFFFFF
    // gives -1, whereas decimal 2147483648 is refused.
    const std::pair<std::string, std::int32_t> accepted[] = {
        {"8000", 8000},
        {"08000", 8000},
        {"+8000", 8000},
        {" 8000", 8000},
        {"   8000", 8000},
        {"$1F40", 8000},
        {"0x1f40", 8000},
        {"0X1F40", 8000},
        {"x1f40", 8000},
        {"X1F40", 8000},
        {"$0001f40", 8000},
        {"-100", -100},
        {"0", 0},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"+02147483647", 2147483647},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0xffffffff", -1},
    };
    for (const auto& [text, value] : accepted) {
        EXPECT_EQ(SampleRateFromText(text), value) << '"' << text << '"';
    }
}

TEST(SampleRateFromText, RefusesEverythingElseWithTheTextInTheMessage) {
    // Only leading spaces are skipped, not tabs or newlines; a sign goes with decimal digits only,
    // and at most one 0 may stand before the x.
    const std::string refused[] = {
        "",           " ",           "8000 ", "8 000", "8000Hz",     "-$1F40",      "+0x1F40",
        "$",          "0x",          "x",     "$1G",   "0x 1",       "\t8000",      "\n8000",
        "8000\n",     "+",           "-",     "+-1",   "2147483648", "-2147483649", "99999999999",
        "$100000000", "0x1FFFFFFFF", "abc",   "1e4",   "8000.0",     "00x10",       "0b101",
    };
    for (const std::string& text : refused) {
        try {
            SampleRateFromText(text);
            // Not fatal, so the remaining texts are still tried.
            ADD_FAILURE() << '"' << text << "\" was accepted";
        } catch (const ConversionError& error) {
            // The message quotes the text unchanged, including its spaces and line breaks.
            EXPECT_EQ(error.what(), "'" + text + "' ist kein gültiger Integerwert");
        }
    }
}

}  // namespace
}  // namespace tolvek
