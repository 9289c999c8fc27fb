/*
 * Builds CLI11 validators that word their refusals in the run's language. They share CLI11's
 * convention that an empty string accepts the value and any other text is the error shown. A
 * validator sees the raw text before CLI11 converts it to the option's type, so the numeric ones
 * parse it themselves. OneOf also rewrites the text and must therefore be attached with transform,
 * because check throws the change away.
 */
#include "cli/options/option_checks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "cli/messages/i18n.h"

namespace tolvek::cli {

namespace {

std::string Lowered(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

CLI::Validator InRange(std::int64_t lowest, std::int64_t highest) {
    // No description: the range is told in the option's own text, in the run's language.
    return CLI::Validator(
        [lowest, highest](std::string& value) {
            std::int64_t number = 0;
            // False means the text could not be converted, as with "ten"; number is not used then.
            if (!CLI::detail::lexical_cast(value, number)) {
                return Format(Tr("'%s' is not a whole number"), value.c_str());
            }
            if (lowest <= number && number <= highest) {
                return std::string();
            }
            // The casts match %lld on platforms where std::int64_t is long rather than long long.
            return Format(Tr("%s is not between %lld and %lld"), value.c_str(),
                          static_cast<long long>(lowest), static_cast<long long>(highest));
        },
        "", "InRange");
}

CLI::Validator AtLeast(std::int64_t lowest, std::int64_t guard) {
    return CLI::Validator(
        [lowest, guard](std::string& value) {
            std::int64_t number = 0;
            if (!CLI::detail::lexical_cast(value, number)) {
                return Format(Tr("'%s' is not a whole number"), value.c_str());
            }
            if (number < lowest) {
                return Format(Tr("%s is below %lld"), value.c_str(),
                              static_cast<long long>(lowest));
            }
            // Both ends are allowed: with lowest 1 and guard 1000, 0 is below, 1000 passes and
            // 1001 is too large. The message leaves the guard out, since the real upper bound
            // depends on another option.
            if (number > guard) {
                return Format(Tr("%s is too large"), value.c_str());
            }
            return std::string();
        },
        "", "AtLeast");
}

CLI::Validator InDecimalRange(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](std::string& value) {
            double number = 0;
            if (!CLI::detail::lexical_cast(value, number)) {
                return Format(Tr("'%s' is not a number"), value.c_str());
            }
            // Written as a test for acceptance, this also refuses NaN, for which both comparisons
            // are false.
            if (lowest <= number && number <= highest) {
                return std::string();
            }
            return Format(Tr("%s is not between %g and %g"), value.c_str(), lowest, highest);
        },
        "", "InDecimalRange");
}

CLI::Validator Unsigned64() {
    return CLI::Validator(
        [](std::string& value) {
            std::uint64_t number = 0;
            const char* end = value.data() + value.size();
            // For an unsigned type from_chars takes no sign, so "-1" is an error, and
            // 18446744073709551616 is reported as out of range instead of wrapping. It stops at
            // the first character that is no digit, so "12x" leaves last short of end and is
            // refused.
            const auto [last, error] = std::from_chars(value.data(), end, number);
            if (!value.empty() && error == std::errc() && last == end) {
                return std::string();
            }
            return Format(
                Tr("'%s' is not a whole number from 0 to %llu"), value.c_str(),
                static_cast<unsigned long long>(std::numeric_limits<std::uint64_t>::max()));
        },
        "", "Unsigned64");
}

CLI::Validator OneOf(std::vector<std::string> words) {
    return CLI::Validator(
        [words = std::move(words)](std::string& value) {
            for (const std::string& word : words) {
                // Both sides are lowered only for the comparison. The option then holds the listed
                // spelling, "CQWW" becoming "cqww", so later code can compare exactly.
                if (Lowered(value) == Lowered(word)) {
                    value = word;
                    return std::string();
                }
            }
            std::string list;
            for (const std::string& word : words) {
                list += (list.empty() ? "" : ", ") + word;
            }
            return Format(Tr("'%s' is none of %s"), value.c_str(), list.c_str());
        },
        "", "OneOf");
}

}  // namespace tolvek::cli
