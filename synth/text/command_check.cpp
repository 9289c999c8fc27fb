/*
 * Runs a text through the command reader only for the errors it throws; the steps it returns are
 * dropped. Both entry points share one scan, which turns bytes into characters first, so that an
 * error's column counts characters. Finish has to follow the last byte, because the text's end can
 * complete a command or show it to be malformed.
 */
#include "synth/text/command_check.h"

#include "synth/text/text_command.h"
#include "synth/text/text_reader.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek {

namespace {

// The characters of a text as the decoder reads them, fed to a command reader.
class CommandScan {
public:
    CommandScan(const KeyingStyle& style, std::int32_t sample_rate)
        : utf8_(style.charset == Charset::kExtended && style.encoding == TextEncoding::kUtf8),
          reader_(sample_rate) {}

    void Feed(std::uint8_t byte) {
        // Outside UTF-8 each byte goes on as the character of the same number.
        if (!utf8_) {
            reader_.Feed(byte);
            return;
        }
        const Utf8Step step = decoder_.Feed(byte);
        // The two checks are independent: when one byte gives both, the replacement character is
        // fed before the decoded one.
        if (step.invalid) {
            reader_.Feed(U'\uFFFD');
        }
        if (step.character) {
            reader_.Feed(*step.character);
        }
    }

    void Finish() { reader_.Finish(); }

private:
    bool utf8_;
    Utf8Decoder decoder_;
    TextCommandReader reader_;
};

}  // namespace

void CheckTextCommands(std::span<const std::uint8_t> text, const KeyingStyle& style,
                       std::int32_t sample_rate) {
    if (!style.commands) {
        return;
    }
    CommandScan scan(style, sample_rate);
    for (const std::uint8_t byte : text) {
        scan.Feed(byte);
    }
    scan.Finish();
}

void CheckTextFileCommands(const std::string& path, const KeyingStyle& style,
                           std::int32_t sample_rate) {
    // Returns before the file is opened, so path is not looked at when the style reads no
    // commands.
    if (!style.commands) {
        return;
    }
    TextReader text;
    text.Open(path);
    CommandScan scan(style, sample_rate);
    while (!text.AtEnd()) {
        scan.Feed(text.ReadByte());
    }
    scan.Finish();
    text.Close();
}

}  // namespace tolvek
