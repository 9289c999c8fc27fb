// The sample-rate text against a reference written from the grammar: a regular expression
// for the shape and a digit-string comparison for the range. Accepted texts must give the
// reference's value, all others the conversion error with its exact message.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "synth/settings/errors.h"
#include "synth/settings/sample_rate_text.h"

namespace {

// Longer texts add nothing the grammar can tell apart, only recursion depth in std::regex.
constexpr std::size_t kMaxText = 1024;

const std::regex& Grammar() {
    static const std::regex grammar(
        " *(?:([+-]?)([0123456789]+)|(?:\\$|0[xX]|[xX])([0123456789abcdefABCDEF]+))");
    return grammar;
}

std::string WithoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Digit strings of equal length compare like their values.
bool AtMost(const std::string& digits, const std::string& limit) {
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

std::optional<std::int32_t> Reference(const std::string& text) {
    std::smatch match;
    if (!std::regex_match(text, match, Grammar())) {
        return std::nullopt;
    }
    if (match[2].matched) {
        const bool negative = match[1] == "-";
        const std::string digits = WithoutLeadingZeros(match[2]);
        if (!AtMost(digits, negative ? "2147483648" : "2147483647")) {
            return std::nullopt;
        }
        const long long magnitude = std::stoll(digits);
        return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
    const std::string digits = WithoutLeadingZeros(match[3]);
    if (digits.size() > 8) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
}

// The text with every byte outside printable ASCII as \xNN.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            escaped += hex;
        }
    }
    return escaped;
}

[[noreturn]] void Fail(const std::string& text, const std::string& what) {
    std::fprintf(stderr, "text \"%s\": %s\n", Escaped(text).c_str(), what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxText) {
        return -1;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    try {
        const std::int32_t value = tolvek::SampleRateFromText(text);
        if (!expected) {
            Fail(text, "accepted as " + std::to_string(value) + ", the grammar refuses it");
        }
        if (value != *expected) {
            Fail(text,
                 "gives " + std::to_string(value) + ", expected " + std::to_string(*expected));
        }
    } catch (const tolvek::ConversionError& error) {
        if (expected) {
            Fail(text, "refused, expected " + std::to_string(*expected));
        }
        // what() is a C string: a text with a NUL byte shows only up to it.
        const std::string message = "'" + text + "' ist kein gültiger Integerwert";
        if (std::string(error.what()) != message.c_str()) {
            Fail(text, std::string("wrong message: ") + error.what());
        }
    }
    return 0;
}
