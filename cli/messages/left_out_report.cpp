/*
 * Reports on stderr what a text lost on its way to Morse code. LeftOutReport() builds up to two
 * lines, one for characters without a code and one for bytes that are not UTF-8. TellLeftOut()
 * prints them, and RefuseLeftOut() prints them and then throws when the run is strict. A caller
 * that wants nothing written refuses before it keys.
 */
#include "cli/messages/left_out_report.h"

#include <cstdio>

#include "cli/messages/i18n.h"
#include "synth/settings/errors.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek::cli {

namespace {

// Control characters, spaces other than the space, marks that join the letter before them
// and the characters of no width: shown by number.
bool Unseen(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x300 && c <= 0x36F) ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

std::string Shown(char32_t c) {
    if (Unseen(c)) {
        // Sixteen bytes hold any 32-bit value: "U+" and at most eight digits with the zero byte
        // make 11. Short numbers are padded to four digits, so a tab shows as U+0009.
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
        return number;
    }
    std::string text;
    AppendUtf8(text, c);
    return text;
}

std::string CharactersLine(const std::string& name, const LeftOutCharacters& left_out) {
    std::string list;
    for (const LeftOutCharacter& c : left_out.Characters()) {
        if (!list.empty()) {
            list += ", ";
        }
        // One and several are whole messages of their own, so that a translation can word each
        // freely. The casts match %lld, as std::int64_t is plain long on some platforms.
        list += c.count == 1
                    ? Format(Tr("%s (1×, line %lld, column %lld)"), Shown(c.character).c_str(),
                             static_cast<long long>(c.line), static_cast<long long>(c.column))
                    : Format(Tr("%s (%lld×, first at line %lld, column %lld)"),
                             Shown(c.character).c_str(), static_cast<long long>(c.count),
                             static_cast<long long>(c.line), static_cast<long long>(c.column));
    }
    const std::int64_t count = left_out.CharacterCount();
    return count == 1 ? Format(Tr("%s: 1 character has no Morse code and was left out: %s"),
                               name.c_str(), list.c_str())
                      : Format(Tr("%s: %lld characters have no Morse code and were left out: %s"),
                               name.c_str(), static_cast<long long>(count), list.c_str());
}

std::string InvalidLine(const std::string& name, const LeftOutCharacter& invalid,
                        const KeyingStyle& style) {
    // Names only the options still to be given: with the extended charset chosen already, the
    // encoding alone is left. It is put in as a value, so option names stay out of the
    // translations.
    const char* hint = style.charset == Charset::kExtended
                           ? "--encoding latin-1"
                           : "--charset extended --encoding latin-1";
    const auto line = static_cast<long long>(invalid.line);
    const auto column = static_cast<long long>(invalid.column);
    return invalid.count == 1
               ? Format(Tr("%s: bytes that are not UTF-8 were left out at line %lld, column "
                           "%lld; if the text is Latin-1, give %s"),
                        name.c_str(), line, column, hint)
               : Format(Tr("%s: bytes that are not UTF-8 were left out at %lld places, the "
                           "first at line %lld, column %lld; if the text is Latin-1, give %s"),
                        name.c_str(), static_cast<long long>(invalid.count), line, column, hint);
}

}  // namespace

std::string LeftOutReport(const std::string& name, const LeftOutCharacters& left_out,
                          const KeyingStyle& style) {
    std::string report;
    // The two parts are independent, and a text can have both. Each ends its own line, and a
    // report with neither is empty, which TellLeftOut() takes as nothing to say.
    if (!left_out.Characters().empty()) {
        report += CharactersLine(name, left_out) + "\n";
    }
    if (left_out.InvalidBytes().count > 0) {
        report += InvalidLine(name, left_out.InvalidBytes(), style) + "\n";
    }
    return report;
}

void TellLeftOut(const std::string& name, const LeftOutCharacters& left_out,
                 const KeyingStyle& style, bool bar_shown) {
    const std::string report = LeftOutReport(name, left_out, style);
    if (report.empty()) {
        return;
    }
    // A progress bar leaves the cursor on its own line; the line end keeps the report from running
    // on behind it.
    if (bar_shown) {
        std::fputc('\n', stderr);
    }
    std::fputs(report.c_str(), stderr);
}

void RefuseLeftOut(const std::string& name, const LeftOutCharacters& left_out,
                   const KeyingStyle& style, bool strict, bool bar_shown) {
    // Without strict this returns silently even when characters were left out; the caller then
    // reports them itself through TellLeftOut(). With strict the report comes first, as the
    // exception's message does not say which characters they were.
    if (!strict || left_out.Empty()) {
        return;
    }
    TellLeftOut(name, left_out, style, bar_shown);
    throw JobRefusedError(
        Tr("Refused with --strict: the text has characters that would be "
           "left out; nothing was written for it"));
}

}  // namespace tolvek::cli
