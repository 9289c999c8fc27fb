#include "cli/files/map_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "cli/messages/i18n.h"
#include "synth/morse/extended_morse_table.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek::cli {

namespace {

// The carriage return is here because getline leaves it at the end of each line of a file with
// CRLF line ends.
constexpr std::string_view kBlank = " \t\r";

// The characters of a line of UTF-8; none where it is not valid.
std::optional<std::u32string> Characters(std::string_view line) {
    std::u32string characters;
    Utf8Decoder decoder;
    for (const char byte : line) {
        const Utf8Step step = decoder.Feed(static_cast<std::uint8_t>(byte));
        if (step.invalid) {
            return std::nullopt;
        }
        if (step.character) {
            characters += *step.character;
        }
    }
    // The line ended inside a character, as after the first two of the three bytes E2 82 AC of the
    // euro sign.
    if (decoder.Pending()) {
        return std::nullopt;
    }
    return characters;
}

// The character a row begins with: itself, or U+ and its number in 4 to 6 hex digits.
std::optional<char32_t> RowCharacter(std::u32string_view field) {
    // A single character stands for itself, so a lone "U" is the letter and not the start of a
    // number.
    if (field.size() == 1) {
        return field.front();
    }
    // The sizes 6 to 8 are "U+" and its 4 to 6 digits. Six digits give at most 0xFFFFFF, so the
    // sum below cannot overflow.
    if (field.size() < 6 || field.size() > 8 || (field[0] != U'U' && field[0] != U'u') ||
        field[1] != U'+') {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const char32_t digit : field.substr(2)) {
        const int nibble = digit >= U'0' && digit <= U'9'   ? static_cast<int>(digit - U'0')
                           : digit >= U'A' && digit <= U'F' ? static_cast<int>(digit - U'A' + 10)
                           : digit >= U'a' && digit <= U'f' ? static_cast<int>(digit - U'a' + 10)
                                                            : -1;
        if (nibble < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<char32_t>(nibble);
    }
    // Beyond the last Unicode code point, or a surrogate, which is no character by itself.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

// Takes a row already trimmed at both ends. "U+20AC EUR" splits at index 6 into the field "U+20AC"
// and the keyed text "EUR"; a row of one character alone keys nothing.
MapRow ParseRow(std::u32string_view row) {
    const std::size_t end = row.find_first_of(U" \t");
    const std::u32string_view field = row.substr(0, end);
    const std::optional<char32_t> character = RowCharacter(field);
    if (!character) {
        throw MapFileError(0, Tr("a row begins with one character, or its number such as "
                                 "U+20AC, and white space"));
    }
    // Checked on the decoded value, so that a space written as U+0020 is refused as well.
    if (*character == U'<' || *character == U'>' || *character == U' ' || *character == U'\t' ||
        *character == U'\n' || *character == U'\r') {
        throw MapFileError(0, Tr("spaces, line ends and the angle brackets of prosigns "
                                 "cannot be mapped"));
    }
    std::u32string_view keyed = end == std::u32string_view::npos ? U"" : row.substr(end);
    const std::size_t first = keyed.find_first_not_of(U" \t");
    keyed = first == std::u32string_view::npos ? U"" : keyed.substr(first);
    for (const char32_t k : keyed) {
        if (k != U' ' && ExtendedPattern(k) == 0) {
            std::string shown;
            AppendUtf8(shown, k);
            throw MapFileError(
                0, Format(Tr("\"%s\" has no Morse code; a row keys characters that have one"),
                          shown.c_str()));
        }
    }
    return {*character, std::u32string(keyed)};
}

}  // namespace

std::vector<MapRow> ReadMapFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw MapFileError(0, std::strerror(errno));
    }
    std::vector<MapRow> rows;
    std::string line;
    for (std::int64_t number = 1; std::getline(file, line); ++number) {
        // A byte order mark, as editors save UTF-8, is no part of the first row.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.erase(0, 3);
        }
        const std::size_t first = line.find_first_not_of(kBlank);
        // A row for "#" itself has to begin with U+0023, since the sign in first place makes the
        // line a comment.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // Cannot empty the line: a character that is not blank was found just above.
        line.erase(line.find_last_not_of(kBlank) + 1);
        const std::optional<std::u32string> characters = Characters(line.substr(first));
        try {
            if (!characters) {
                throw MapFileError(0, Tr("the row is not UTF-8"));
            }
            rows.push_back(ParseRow(*characters));
        } catch (const MapFileError& error) {
            throw MapFileError(number, error.what());
        }
    }
    // The normal end of the file also stops getline, but sets only eof and fail; bad means that
    // reading broke off and the rows are incomplete.
    if (file.bad()) {
        throw MapFileError(0, std::strerror(errno));
    }
    return rows;
}

}  // namespace tolvek::cli
