#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"
#include "synth/text/text_command.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek {

// Stands between the bytes of a text and the keyer, fed one byte at a time, and keys a
// character once it is complete. With the window charset every byte is keyed at once by
// KeyCharacter. With the extended charset the bytes are read as UTF-8 or Latin-1, and
// letters written inside angle brackets are keyed as one prosign: <AR> is .-.-.
//
// A "<" whose ">" does not follow keys the letters after it as plain characters, at the
// first character that cannot stand in a prosign (a space, one without a pattern, another
// "<", a byte not valid in the encoding), at the text's end (Finish) or after
// kLongestProsign letters. "<" and ">" themselves are silent. Bytes not valid in the
// encoding and characters without a pattern are silent.
//
// The extended charset keys a line end (LF, CR or CR LF) and a tab as a word gap, unless a
// word gap was the last thing keyed; a row of blank lines after some text is a paragraph:
// one more word gap, or <BT> and a word gap with the style's paragraph_bt.
//
// With the style's commands, "|" commands (TextCommandReader) change the keyer's style or
// key a silence at the character where they stand; a malformed one raises TextCommandError.
class TextDecoder {
public:
    static constexpr std::size_t kLongestProsign = 16;

    TextDecoder(const KeyingStyle& style, std::int32_t sample_rate)
        : charset_(style.charset),
          encoding_(style.encoding),
          commands_(style.commands),
          paragraph_bt_(style.paragraph_bt),
          reader_(sample_rate) {}

    void Feed(std::uint8_t byte, MorseKeyer& keyer) {
        if (charset_ == Charset::kWindow && !commands_) {
            keyer.KeyCharacter(byte);
        } else if (charset_ == Charset::kWindow) {
            Take(byte, keyer);
        } else {
            FeedExtended(byte, keyer);
        }
    }

    // Keys what the end of the text completes: the letters of an unclosed prosign, and a
    // command that ends the text.
    void Finish(MorseKeyer& keyer);

private:
    void FeedExtended(std::uint8_t byte, MorseKeyer& keyer);
    // A character of the text, through the command reader when commands are read.
    void Take(char32_t c, MorseKeyer& keyer);
    void KeyCharacter(char32_t c, MorseKeyer& keyer);
    void KeyCodePoint(char32_t c, MorseKeyer& keyer);
    void KeyLineEnd(MorseKeyer& keyer);
    void KeyProsignLettersPlain(MorseKeyer& keyer);
    void Apply(const TextCommand& command, MorseKeyer& keyer);

    Charset charset_;
    TextEncoding encoding_;
    bool commands_;
    bool paragraph_bt_;
    TextCommandReader reader_;
    Utf8Decoder utf8_;
    bool in_prosign_ = false;
    std::array<std::uint8_t, kLongestProsign> prosign_{};
    std::size_t prosign_length_ = 0;
    // The line ends and blank lines of the extended charset.
    bool after_cr_ = false;
    bool after_gap_ = true;
    bool line_has_text_ = false;
    bool text_seen_ = false;
    bool paragraph_keyed_ = false;
};

}  // namespace tolvek
