/*
 * Turns an item into SSML in one pass from left to right. At each position a listed sign is tried
 * first, then a run of digits, then a run of letters; any other byte turns into a space. Only
 * digits and letter bytes are copied from the item, so no '<' or '&' of it reaches the markup.
 */
#include "cli/speech/spoken_item.h"

#include <array>
#include <cctype>
#include <utility>

#include "cli/messages/i18n.h"

namespace tolvek::cli {

namespace {

// The names of the prosigns and signs, as an operator says them.
constexpr std::array<std::pair<std::string_view, const char*>, 29> kNames = {{
    {"<AR>", TrLater("end of message")},
    {"<AS>", TrLater("wait")},
    {"<BK>", TrLater("break in")},
    {"<BT>", TrLater("new paragraph")},
    {"<CL>", TrLater("closing down")},
    {"<CT>", TrLater("start of message")},
    {"<KA>", TrLater("start of message")},
    {"<HH>", TrLater("error")},
    {"<KN>", TrLater("over to you only")},
    {"<SK>", TrLater("end of contact")},
    {"<VA>", TrLater("end of contact")},
    {"<SN>", TrLater("understood")},
    {"<VE>", TrLater("understood")},
    {"<SOS>", TrLater("distress call")},
    {".", TrLater("full stop")},
    {",", TrLater("comma")},
    {"?", TrLater("question mark")},
    {"/", TrLater("slash")},
    {"=", TrLater("equals sign")},
    {"-", TrLater("hyphen")},
    {"+", TrLater("plus")},
    {":", TrLater("colon")},
    {";", TrLater("semicolon")},
    {"'", TrLater("apostrophe")},
    {"\"", TrLater("quotation mark")},
    {"(", TrLater("opening bracket")},
    {")", TrLater("closing bracket")},
    {"@", TrLater("at sign")},
    {"!", TrLater("exclamation mark")},
}};

// Bytes from 0x80 up belong to multi-byte UTF-8 characters; counting them as letters keeps an
// umlaut whole and inside its word.
bool IsLetterByte(unsigned char byte) {
    return std::isalpha(byte) != 0 || byte >= 0x80;
}

// Letters read as words go to the synthesiser in lower case, which it reads rather than spells.
void AppendLetters(std::string& markup, std::string_view letters, bool spelled) {
    if (spelled) {
        markup += "<say-as interpret-as=\"characters\">";
        markup += letters;
        markup += "</say-as> ";
        return;
    }
    // The cast to unsigned char is needed because tolower takes no negative value but EOF, and
    // bytes from 0x80 up are negative where char is signed.
    for (const char letter : letters) {
        markup += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    markup += ' ';
}

}  // namespace

std::string SpokenItem(std::string_view item, bool spelled) {
    std::string markup = "<speak>";
    std::size_t i = 0;
    while (i < item.size()) {
        const std::string_view rest = item.substr(i);
        bool named = false;
        // No entry is the start of another, so the order of the table does not affect the match. A
        // prosign not in it falls through: its brackets become spaces and its letters are handled
        // as letters.
        for (const auto& [sign, name] : kNames) {
            if (rest.starts_with(sign)) {
                markup += Tr(name);
                markup += ", ";
                i += sign.size();
                named = true;
                break;
            }
        }
        if (named) {
            continue;
        }
        const auto byte = static_cast<unsigned char>(item[i]);
        if (std::isdigit(byte) != 0) {
            std::size_t end = i;
            while (end < item.size() && std::isdigit(static_cast<unsigned char>(item[end]))) {
                ++end;
            }
            // Digits are spelled whatever the caller chose: 73 is said as seven, three, not as a
            // number.
            AppendLetters(markup, item.substr(i, end - i), true);
            i = end;
        } else if (IsLetterByte(byte)) {
            std::size_t end = i;
            while (end < item.size() && IsLetterByte(static_cast<unsigned char>(item[end]))) {
                ++end;
            }
            AppendLetters(markup, item.substr(i, end - i), spelled);
            i = end;
        } else {
            // Any other byte (a space of a line, a sign without a name) is a pause between words.
            markup += ' ';
            ++i;
        }
    }
    markup += "</speak>";
    return markup;
}

}  // namespace tolvek::cli
