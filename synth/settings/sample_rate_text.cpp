/*
 * Turns the text of a sample rate into a 32-bit integer, or throws with the whole text as it was
 * given. Leading spaces go first, then a hexadecimal prefix decides between two digit loops, each
 * of which checks its range after every digit.
 */
#include "synth/settings/sample_rate_text.h"

#include <cstdint>
#include <limits>
#include <string>

#include "synth/settings/errors.h"

namespace tolvek {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Length of the hexadecimal prefix at the start of s, or 0.
std::size_t HexPrefixLength(std::string_view s) {
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        return 2;
    }
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) {
        return 1;
    }
    return 0;
}

}  // namespace

std::int32_t SampleRateFromText(std::string_view text) {
    const auto refuse = [&]() -> std::int32_t { throw ConversionError(std::string(text)); };
    // For a text of spaces alone the search gives npos, which min brings down to the size; rest is
    // then empty and is refused below.
    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));

    if (const std::size_t prefix = HexPrefixLength(rest); prefix > 0) {
        rest.remove_prefix(prefix);
        if (rest.empty()) {
            return refuse();
        }
        std::uint64_t value = 0;
        for (const char c : rest) {
            const int digit = HexDigitValue(c);
            if (digit < 0) {
                return refuse();
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checked at each digit, so value is below 2^32 before the next multiplication and
            // cannot overflow 64 bits.
            if (value > std::numeric_limits<std::uint32_t>::max()) {
                return refuse();
            }
        }
        // The bits are kept, not the magnitude: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    const bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return refuse();
    }
    // The negative side reaches one further: "-2147483648" is taken, "2147483648" refused.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9') {
            return refuse();
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return refuse();
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace tolvek
