// Arbitrary bytes through the extended charset's decoder and the styled keyer. The first
// byte chooses the timing (words per minute, spacing, Farnsworth, ramp, paragraphs, word
// space, rising speed), the rest is the text. Read as Latin-1 the bytes must key exactly
// what their UTF-8 form keys, and their ASCII part without the signs and line ends the
// extended charset adds must key as in the window's table. Read with commands, the check
// before a job refuses what the keying refuses.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_keying.h"
#include "synth/morse/character_mapping.h"
#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "synth/text/command_check.h"
#include "synth/text/text_command.h"
#include "synth/text/text_decoder.h"

namespace {

constexpr std::size_t kMaxText = 256;

std::vector<std::int16_t> Keyed(std::string_view text, const tolvek::KeyingStyle& style) {
    // A low rate keeps a run short: a unit of 24 samples at 20 words per minute.
    tolvek::GeneratorSettings settings;
    settings.SampleRate = 400;
    std::vector<std::int16_t> samples;
    tolvek::fuzz::SampleRecorder recorder(samples);
    tolvek::MorseKeyer keyer(recorder, settings, style);
    tolvek::TextDecoder decoder(style, settings.SampleRate);
    for (const char c : text) {
        decoder.Feed(static_cast<std::uint8_t>(c), keyer);
    }
    decoder.Finish(keyer);
    if (static_cast<std::int64_t>(samples.size()) != keyer.SampleCount()) {
        std::fprintf(stderr, "the keyer's count differs from the samples it wrote\n");
        std::abort();
    }
    return samples;
}

std::string Utf8Of(std::string_view latin1) {
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 + kMaxText) {
        return -1;
    }
    tolvek::KeyingStyle style = tolvek::fuzz::TimingFrom(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    style.charset = tolvek::Charset::kExtended;
    style.encoding = tolvek::TextEncoding::kUtf8;
    // The practice timing shares the byte: paragraphs, word space and a speed that rises
    // within the run (a minute is 24000 samples at this rate).
    style.paragraph_bt = (data[0] & 0x10) != 0;
    style.extra_word_units = (data[0] & 0x20) != 0 ? 3 : 0;
    style.qrq_minutes = (data[0] & 0x40) != 0 ? 1 : 0;
    Keyed(text, style);

    tolvek::KeyingStyle latin1 = style;
    latin1.encoding = tolvek::TextEncoding::kLatin1;
    Check(Keyed(text, latin1) == Keyed(Utf8Of(text), style), "Latin-1 and its UTF-8 differ");

    std::string window_part;
    for (const char c : text) {
        // The signs the extended charset maps to others' spelling ([ as (, % as 0/0) key
        // otherwise there by design.
        if (static_cast<std::uint8_t>(c) < 0x80 &&
            std::string_view("!&_$<>\t\r\n").find(c) == std::string_view::npos &&
            !tolvek::MappedKeys(static_cast<char32_t>(c))) {
            window_part += c;
        }
    }
    tolvek::KeyingStyle window = style;
    window.charset = tolvek::Charset::kWindow;
    Check(Keyed(window_part, style) == Keyed(window_part, window),
          "the extended charset keys the window's characters otherwise");

    // The check before a job and the keying itself find the same malformed commands.
    tolvek::KeyingStyle commands = style;
    commands.commands = true;
    bool check_refused = false;
    bool keying_refused = false;
    try {
        tolvek::CheckTextCommands({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                  commands, 400);
    } catch (const tolvek::TextCommandError&) {
        check_refused = true;
    }
    try {
        Keyed(text, commands);
    } catch (const tolvek::TextCommandError&) {
        keying_refused = true;
    }
    Check(check_refused == keying_refused, "the command check and the keying disagree");
    return 0;
}
